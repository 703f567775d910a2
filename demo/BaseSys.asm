; The demo's first scene script. It sets the system variables, the player's settings, the
; sounds and the message window's button script once, then shows the title screen: the title
; picture over the looping music and a menu of four buttons. Start opens the message window
; on the story; load and options call their screens as child scripts over the room picture;
; quit ends the game.
;
; Texture slots: 1 choice boxes, 2 cursor, 3 title menu, 4 options screen, 5 menu atlas,
; 6 save list; 13 and 14 the title and the room picture (overlay images 0 and 1).
; Settings by number: 1 voice, 2 message speed, 3 auto speed, 4 music, 5 effects, 6 font style,
; 7 full screen. Game variables: 20 the story's scene (the save summary), 30 the save list's
; mode (0 save, 1 load), 31 to 33 its chosen slot, scroll and whether the slot holds a save,
; 40 the screen mode the options screen started with, 41 the window's button mask.
        sysvars 54, system_variables
        flagsizes 64, 16                ; read passages and seen pictures
        bindvar "VoiceVolume", 1, 8
        bindvar "MsgSpeed", 2, 1
        bindvar "AutoMsgSpeed", 3, 1
        bindvar "BGMVolume", 4, 7
        bindvar "SEVolume", 5, 8
        bindvar "FontStyle", 6, 0
        bindvar "FullScreen", 7, 0
        addspeed 3                      ; slow, normal and fast typing
        addspeed 2
        addspeed 0
        clearsummary
        addsummary 1, 20                ; a save shows the scene it was made in
        sizesummary
        loadse "se_click.wav"           ; effect 0
        loadse "se_chime.wav"           ; effect 1
        addbutton "winui.bin", 0, 0, 0, 0, 0
        windowvar 0, 41                 ; the button mask, given back after a called screen
        loadbgm "bgm_main.ogg"
        loadtexture "cursor.png", 2
        loadcuts "cursor.cut", 2
        cursor 0, 2, 0
        loadtexture "choice.png", 1
        loadcuts "choice.cut", 1
        loadtexture "title_menu.png", 3
        loadcuts "title_menu.cut", 3
        loadoverlay 0, "bg_title.png"
        loadoverlay 1, "bg_room.png"
        pushvar 7                       ; a player who left the game full screen gets it back
        pop r0
        cmp r0, 0
        jz title
        togglescreen
title:
        playbgm
        overlayimage 0
        overlayalpha 0
        overlayon
        overlayfade 255, 60             ; in from black over a second
        result 6
        .word 0
menu:
        part 1, 240, 250, start_button
        part 2, 240, 294, load_button
        part 3, 240, 338, options_button
        part 4, 240, 382, quit_button
        result 4                        ; until a button is clicked
        .word 0

start_game:
        playse 0
        closeparts -1
        overlayfade 0, 30
        result 6
        .word 0
        overlayoff
        mov global[20], 1
        openwindow "story.bin", 0, -1
        result 5                        ; until the story's window closes
        .word 0
        jmp title

load_game:
        mov global[30], 1
        jmp call_screen
options:
        mov global[30], 2
call_screen:
        playse 0
        hideparts -1
        crossfade 1, 20
        result 6
        .word 0
        cmp global[30], 2
        jz call_options
        callscript "saveload.bin", 0
        jmp called
call_options:
        callscript "options.bin", 0
called:
        result 5                        ; until the screen ends
        .word 0
        closeparts -1
        overlayimage 1                  ; a loaded story that ended leaves the room behind
        overlayalpha 255
        overlayon
        crossfade 0, 20
        result 6
        .word 0
        jmp menu

quit_game:
        playse 0
        closeparts -1
        overlayfade 0, 30
        result 6
        .word 0
        result 3
        .word 0

; Buttons (type 0) of the title menu's texture: normal, hovered and pressed cuts, then the
; label a click jumps to.
start_button:
        .word 0, 0x80000, 3, 160, 36,   0, 1, 2, start_game
load_button:
        .word 0, 0x80000, 3, 160, 36,   3, 4, 5, load_game
options_button:
        .word 0, 0x80000, 3, 160, 36,   6, 7, 8, options
quit_button:
        .word 0, 0x80000, 3, 160, 36,   9, 10, 11, quit_game

; The message plane holds a line of 22 glyphs of 22 pixels and one hanging closing mark, 506 of
; the text surface's 512 pixels. A choice's plane is drawn centred 2 pixels right of and 3 below
; its box's centre, so its 20-pixel line of text sits 12 pixels in from the box's left edge,
; centred from top to bottom.
system_variables:
        .word 20                                        ; 0 save entries
        .word 0xFF, 0xFF, 0xFF, 0xA0, 0xA0, 0xA0        ; 1-12 window colours
        .word 0xFF, 0xE0, 0xA0, 0xA0, 0x90, 0x70
        .word 0xFF, 0xFF, 0xFF                          ; 13-15 choice text colour
        .word 0, 0, 512, 100                            ; 16-19 message text plane
        .word 0, 100, 200, 24                           ; 20-23 speaker-name plane
        .word 0, 124, 220, 26                           ; 24-27 choice planes
        .word 22, 1                                     ; 28-29 line width, hanging
        .word 22, 20, 20                                ; 30-32 font heights
        .word 1, 0, 1, 1                                ; 33-36 choice boxes
        .word 320, 160, 0, 56, 240, 40                  ; 37-42 choice menu
        .word 320, 320, 160, 160                        ; 43-46 choice menu bounds
        .word 0                                         ; 47 skip-unread setting
        .word 10, 10, 10                                ; 48-50 volume scales
        .word 120                                       ; 51 auto-mode frames
        .word ".wav"                                    ; 52 voice extension
        .word 0                                         ; 53 waiting-flag variable
