; The options screen, called by the title menu: the music, effect and voice volumes (click a
; dot; the speaker mutes), the message speed, the font style and the screen mode. Every value
; is a setting kept in "cfg.cfg"; the back button, or a right click, returns.
        loadtexture "options.png", 4
        loadcuts "options.cut", 4
        loadtexture "menu.png", 5
        loadcuts "menu.cut", 5
        tintcolour 0, 0, 0, 24
        tintvalue 0, 0
        tintfade 0, 160, 10
        result 7
        .word 0
        pushvar 7
        pop r0
        mov global[40], r0
        cancel back
        part 1, 224, 16, heading
        part 2, 60, 84, music_label
        part 2, 60, 130, effects_label
        part 2, 60, 176, voice_label
        part 2, 60, 222, speed_label
        part 2, 60, 268, font_label
        part 2, 60, 314, screen_label
        part 3, 240, 90, music_dots
        part 3, 240, 136, effects_dots
        part 3, 240, 182, voice_dots
        part 4, 240, 110, music_gauge
        part 4, 240, 156, effects_gauge
        part 4, 240, 202, voice_gauge
        part 5, 240, 222, speed_list
        part 5, 240, 268, font_list
        part 5, 240, 314, screen_list
        part 6, 272, 420, back_button
wait:
        result 4
        .word 0

changed:
        playse 0
        jmp wait
font_changed:
        playse 0
        reloadfont
        jmp wait
screen_changed:
        playse 0
        pushvar 7
        pop r0
        cmp r0, global[40]
        jz wait
        mov global[40], r0
        togglescreen
        jmp wait

back:
        playse 0
        closeparts -1
        tintfade 0, 0, 10
        result 7
        .word 0
        result 1
        .word 0

heading:
        .word 3, 0xF8000, 4, 192, 36,   3
music_label:
        .word 3, 0xF8000, 4, 160, 28,   6
effects_label:
        .word 3, 0xF8000, 4, 160, 28,   7
voice_label:
        .word 3, 0xF8000, 4, 160, 28,   8
speed_label:
        .word 3, 0xF8000, 4, 160, 28,   9
font_label:
        .word 3, 0xF8000, 4, 160, 28,   10
screen_label:
        .word 3, 0xF8000, 4, 160, 28,   11

; Icon rows (type 4) of the menu atlas: setting kind 0 and number, 10 dots after the speaker,
; each 16 pixels apart, over a base of the speaker and ten empty dots; gauges (type 5) of the
; same settings beneath them.
music_dots:
        .word 4, 0xF8000, 5, 180, 16,   0, 4, 10, 19, 26, 16, 16, 16, 0
effects_dots:
        .word 4, 0xF8000, 5, 180, 16,   0, 5, 10, 19, 26, 16, 16, 16, 0
voice_dots:
        .word 4, 0xF8000, 5, 180, 16,   0, 1, 10, 19, 26, 16, 16, 16, 0
music_gauge:
        .word 5, 0xF8000, 5, 176, 10,   0, 4, 10, 13, 14, 176
effects_gauge:
        .word 5, 0xF8000, 5, 176, 10,   0, 5, 10, 13, 14, 176
voice_gauge:
        .word 5, 0xF8000, 5, 176, 10,   0, 1, 10, 13, 14, 176

; Option lists (type 9) of the options screen's choices: normal, hovered and selected cuts,
; size and step.
speed_list:
        .word 9, 0xF8000, 4, 296, 28,   0, 2, 3, changed
        .word 12, 13, 14, 96, 28, 100, 0
        .word 15, 16, 17, 96, 28, 100, 0
        .word 18, 19, 20, 96, 28, 100, 0
font_list:
        .word 9, 0xF8000, 4, 196, 28,   0, 6, 2, font_changed
        .word 21, 22, 23, 96, 28, 100, 0
        .word 24, 25, 26, 96, 28, 100, 0
screen_list:
        .word 9, 0xF8000, 4, 196, 28,   0, 7, 2, screen_changed
        .word 27, 28, 29, 96, 28, 100, 0
        .word 30, 31, 32, 96, 28, 100, 0
back_button:
        .word 0, 0xF8000, 4, 96, 28,   0, 1, 2, back
