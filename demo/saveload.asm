; The save and load screen, called by the title menu (load) and by a right click in the story
; (save); game variable 30 tells which. Ten slots of the save list with their time stamps and
; scenes; a click on a slot saves there, or loads a saved slot; the back button, or a right
; click, returns. A save that fails shows a notice for two seconds and leaves the list as it
; was.
        loadtexture "saveload.png", 6
        loadcuts "saveload.cut", 6
        loadtexture "options.png", 4
        loadcuts "options.cut", 4
        tintcolour 0, 0, 0, 24
        tintvalue 0, 0
        tintfade 0, 160, 10
        result 7
        .word 0
        mov global[32], 0               ; the list starts at slot 0
        cancel back
        part 3, 272, 440, back_button
        cmp global[30], 1
        jz load_screen
        part 1, 224, 8, save_heading
        jmp list
load_screen:
        part 1, 224, 8, load_heading
        mov [list_flags], 1
list:
        part 2, 80, 54, slot_list
        result 4
        .word 0

picked:
        playse 0
        cmp global[30], 1
        jz load_slot
        savefile 31, save_failed
        playse 1
        jmp back
save_failed:
        part 4, 160, 212, failed_notice
        waitcount 120
        result 10
        .word 0
        closeparts 4
        result 4
        .word 0
load_slot:
        loadfile 31, back
        result 8                        ; the loaded story replaces every screen
        .word 0

back:
        closeparts -1
        tintfade 0, 0, 10
        result 7
        .word 0
        result 1
        .word 0

save_heading:
        .word 3, 0xF8000, 4, 192, 36,   4
load_heading:
        .word 3, 0xF8000, 4, 192, 36,   5
back_button:
        .word 0, 0xF8000, 4, 96, 28,   0, 1, 2, back
failed_notice:
        .word 3, 0xF9000, 4, 320, 56,   33

; The save list (type 6): scroll, chosen slot and saved-or-not variables, 10 rows, the notify
; label, flags (bit 0: empty slots cannot be chosen; the load screen sets it), the row's size
; and step, the row cuts, the digit cuts, the digit places of the slot number, year, month, day,
; hour, minute and second, and one summary field, the scene, in 2 digits.
slot_list:
        .word 6, 0xF8000, 6, 480, 380
        .word 32, 31, 33, 10, picked
list_flags:
        .word 0
        .word 480, 36, 0, 38
        .word 0, 1, 2, 3
        .word 4, 5, 6, 7, 8, 9, 10, 11, 12, 13
        .word 60, 10, 48, 10
        .word 136, 10, 124, 10, 112, 10, 100, 10
        .word 174, 10, 162, 10,   212, 10, 200, 10
        .word 262, 10, 250, 10,   300, 10, 288, 10,   338, 10, 326, 10
        .word 1,   0, 2, 432, 10, 420, 10, 0, 0, 0, 0, 0, 0
