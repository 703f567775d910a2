; The demo's first scene script: it sets the system variables, the player's settings and the
; cursor, starts the music, fades the title picture in, and at a left click fades it out and
; opens the message window on the opening scene, whose text and name planes two image parts
; show.
start:
        sysvars 54, system_variables
        bindvar "VoiceVolume", 1, 100
        bindvar "MsgSpeed", 2, 1
        bindvar "AutoMsgSpeed", 3, 1
        addspeed 0
        addspeed 2
        loadbgm "bgm_main.ogg"
        playbgm
        loadtexture "cursor.png", 2
        loadcuts "cursor.cut", 2
        cursor 0, 2, 0
        loadoverlay 0, "bg_title.png"
        overlayimage 0
        overlayalpha 0
        overlayon
        overlayfade 255, 60         ; in from black over a second
        result 6
        .word 0
        result 9                    ; a left click
        .word 0
        overlayfade 0, 30
        result 6
        .word 0
        overlayoff
        part 1, 280, 418, text_part     ; centred on the panel's text area
        part 2, 140, 352, name_part
        openwindow "opening.bin", 0, -1
        result 5                    ; until the window closes
        .word 0
        jmp start

; Image parts (type 3) of texture slot 0, the text surface: cut 0 the page, cut 1 the name.
text_part:
        .word 3, 0x50000, 0, 480, 100, 0
name_part:
        .word 3, 0x50000, 0, 200, 24, 1

system_variables:
        .word 20                                        ; 0 save entries
        .word 0xFF, 0xFF, 0xFF, 0xA0, 0xA0, 0xA0        ; 1-12 window colours
        .word 0xFF, 0xE0, 0xA0, 0xA0, 0x90, 0x70
        .word 0xFF, 0xFF, 0xFF                          ; 13-15 choice text colour
        .word 0, 0, 480, 100                            ; 16-19 message text plane
        .word 0, 100, 200, 24                           ; 20-23 speaker-name plane
        .word 0, 124, 240, 40                           ; 24-27 choice planes
        .word 22, 2                                     ; 28-29 line width, hanging
        .word 22, 20, 20                                ; 30-32 font heights
        .word 2, 0, 2, 1                                ; 33-36 choice boxes
        .word 60, 120, 0, 48, 520, 40                   ; 37-42 choice menu
        .word 0, 600, 0, 440                            ; 43-46 choice menu bounds
        .word 0                                         ; 47 skip-unread setting
        .word 10, 10, 10                                ; 48-50 volume scales
        .word 120                                       ; 51 auto-mode frames
        .word ".wav"                                    ; 52 voice extension
        .word 0                                         ; 53 waiting-flag variable
