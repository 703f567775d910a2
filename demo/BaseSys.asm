; The demo's first scene script: it sets the system variables, starts the music and fades the
; painted title picture in over two seconds, then waits.
start:
        sysvars 54, system_variables
        loadbgm "bgm_main.ogg"
        playbgm
        loadoverlay 0, "bg_title.png"
        overlayimage 0
        overlayalpha 0
        overlayon
        overlayfade 255, 120        ; opaque in 120 frames
        result 6
        .word 0
        result 5                    ; the title stays
        .word 0

system_variables:
        .word 20                                        ; 0 save entries
        .word 0xFF, 0xFF, 0xFF, 0xC0, 0, 0, 0, 0x80     ; 1-12 window colours
        .word 0xFF, 0xFF, 0xFF, 0xFF
        .word 0xFF, 0xFF, 0xFF                          ; 13-15 choice text colour
        .word 40, 360, 560, 100                         ; 16-19 message text plane
        .word 40, 330, 200, 24                          ; 20-23 speaker-name plane
        .word 60, 120, 260, 40                          ; 24-27 choice planes
        .word 26, 2                                     ; 28-29 line width, hanging
        .word 22, 20, 20                                ; 30-32 font heights
        .word 2, 0, 2, 1                                ; 33-36 choice boxes
        .word 60, 120, 0, 48, 520, 40                   ; 37-42 choice menu
        .word 0, 600, 0, 440                            ; 43-46 choice menu bounds
        .word 0                                         ; 47 skip-unread setting
        .word 10, 10, 10                                ; 48-50 volume scales
        .word 120                                       ; 51 auto-mode frames
        .word ".ogg"                                    ; 52 voice extension
        .word 0                                         ; 53 waiting-flag variable
