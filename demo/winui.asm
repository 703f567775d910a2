; The message window's button script: it shows the window's page and the speaker's name, the
; planes of text surface 0, through two image parts. A button is made with every window, a
; reopened one after a load included, so the text comes back with it.
        part 40, 280, 418, text_part    ; centred on the panel's text area
        part 41, 140, 352, name_part
        result 4
        .word 0

; Image parts (type 3) of texture slot 0, the text surface: cut 0 the page, cut 1 the name.
text_part:
        .word 3, 0x50000, 0, 480, 100, 0
name_part:
        .word 3, 0x50000, 0, 200, 24, 1
