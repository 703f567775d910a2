; The message window's button script: it shows the window's page and the speaker's name, the
; planes of text surface 0, through two image parts, and the window's buttons for skip, auto,
; backlog back and forward and voice replay (part ids 1 to 5, which the window shows and hides
; by the bits of its button mask). A button is made with every window, a reopened one after a
; load included, so the text comes back with it.
        part 40, 296, 418, text_part    ; centred on the panel's text area
        part 41, 140, 352, name_part
        part 1, 272, 326, skip_button   ; clear of the frame's rounded corner at x 618
        part 2, 340, 326, auto_button
        part 3, 408, 326, back_button
        part 4, 476, 326, forward_button
        part 5, 544, 326, voice_button
wait:
        result 4
        .word 0

skip:
        windowcontrol 0, 1, 0, 0, 0
        jmp wait
auto:
        windowcontrol 0, 2, 0, 0, 0
        jmp wait
back:
        windowcontrol 0, 3, 0, 0, 0
        jmp wait
forward:
        windowcontrol 0, 4, 0, 0, 0
        jmp wait
voice:
        windowcontrol 0, 5, 0, 0, 0
        jmp wait

; Image parts (type 3) of texture slot 0, the text surface: cut 0 the page, cut 1 the name.
text_part:
        .word 3, 0x50000, 0, 512, 100, 0
name_part:
        .word 3, 0x50000, 0, 200, 24, 1
; Buttons (type 0) of the title menu's texture: normal, hovered and pressed cuts, the label.
skip_button:
        .word 0, 0x60000, 3, 64, 22,   12, 13, 14, skip
auto_button:
        .word 0, 0x60000, 3, 64, 22,   15, 16, 17, auto
back_button:
        .word 0, 0x60000, 3, 64, 22,   18, 19, 20, back
forward_button:
        .word 0, 0x60000, 3, 64, 22,   21, 22, 23, forward
voice_button:
        .word 0, 0x60000, 3, 64, 22,   24, 25, 26, voice
