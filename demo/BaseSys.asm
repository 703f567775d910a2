; The demo's first scene script: it sets the system variables and the cursor, starts the
; music, fades the title picture in, then cross-fades between the title and the room at every
; left click.
start:
        sysvars 54, system_variables
        bindvar "BGMVolume", 4, 7       ; of 10, until the player sets it
        loadbgm "bgm_main.ogg"
        playbgm
        loadtexture "cursor.png", 2
        loadcuts "cursor.cut", 2
        cursor 0, 2, 0
        loadoverlay 0, "bg_title.png"
        loadoverlay 1, "bg_room.png"
        overlayimage 0
        overlayalpha 0
        overlayon
        overlayfade 255, 60         ; in from black over a second
        result 6
        .word 0
show:
        result 9                    ; a left click
        .word 0
        crossfade 1, 45
        result 6
        .word 0
        result 9
        .word 0
        crossfade 0, 45
        result 6
        .word 0
        jmp show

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
