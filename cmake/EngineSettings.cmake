# Settings that the data formats depend on. The engine and the tools read them from one
# generated header, so files written by the tools are the ones the engine accepts.
set(ENGINE_GAME_TITLE "ホロメキ体験版 Ver.C" CACHE STRING "Window caption, class and instance-guard name (UTF-8)")
set(ENGINE_ARCHIVE_KEY "HOROMEKI_TRIAL_C" CACHE STRING "First name of every archive's name table")
set(ENGINE_ARCHIVE_NAME_XOR "0x5A" CACHE STRING "Byte XORed into an archive's name table")
set(ENGINE_ARCHIVE_KEY_XOR "0xA5" CACHE STRING "Byte XORed into the stored archive key blob")
set(ENGINE_SCRIPT_STRING_KEY "0x3C" CACHE STRING "Byte added to every text byte of a script's string block")
set(ENGINE_SCRIPT_DATA_AREA_LIMIT "0x100000" CACHE STRING "Largest data area, in 32-bit words, a script code file may declare")
set(ENGINE_BLOCK_FILE_KEY "ZRN-HOROMEKI" CACHE STRING "12-byte key of the settings and save files")
set(ENGINE_SAVE_LIST_KEY "ZRN-SAVELIST" CACHE STRING "12-byte key the save list reads summaries with")
set(ENGINE_BLOCK_FILE_HEADER_BYTE "0x6B" CACHE STRING "Byte added to a block file's comment and key bytes before they are inverted")

# The game and its data live together: the program folder is the folder of the executable.
set(ENGINE_GAME_DIR ${PROJECT_BINARY_DIR}/game)
set(ENGINE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
include(${PROJECT_SOURCE_DIR}/cmake/ShiftJisTexts.cmake)
engine_sjis_literal(ENGINE_GAME_TITLE_SJIS "${ENGINE_GAME_TITLE}")
engine_sjis_table(${PROJECT_SOURCE_DIR}/src/ShiftJisTexts.txt
                  ${ENGINE_GENERATED_DIR}/shift_jis_texts.h)
configure_file(${PROJECT_SOURCE_DIR}/cmake/engine_settings.h.in
               ${ENGINE_GENERATED_DIR}/engine_settings.h @ONLY)
