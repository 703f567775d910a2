; The demo's story: an evening in the room, a choice between a walk and a book, a scene for
; each, and one ending, after which the music fades out. Voiced lines are pages with a voice
; number (voice_NNN.wav). A right click at a page calls the save screen. The opening, each
; branch and the ending are passages of their own, marked read as they end, so skipping stops
; at the first page never read.
        voicefolder "voice"
        allowedactions 3
        allowaction 1
        allowaction 2
        allowaction 3
        allowaction 4
        allowaction 5
        rightclickon
        auxtext "saveload.bin"
        mov global[30], 0               ; the save list called from here saves
        mov global[20], 1
        loadbgm "bgm_main.ogg"          ; the title's music, recorded so a save brings it back
        playbgm
        loadbg 0, "bg_room.png"
        loadbg 1, "bg_street.png"
        showbg 0
        bgalpha 0
        fadebg 255, 30
        loadlayer 0, "window.png"
        layerpos 0, 320, 479
        layerdepth 0, 0x40000
        layerfade 0, 255, 0
        showlayer 0
        loadlayer 1, "chara_a.png"
        layerpos 1, 320, 470
        layerdepth 1, 0x20000
        layerfade 1, 0, 0x80000
        showlayer 1
        passage 1
        voicepage "「ねえ、今日は何をしようか」", "陽菜", 1
        result 7
        .word 0
        page "窓の外は夕焼けで、部屋の中まで橙色に染まっている。", ""
        result 7
        .word 0
        voicepage "「まだ明るいし、少し歩きたい気もするね」", "陽菜", 2
        result 7
        .word 0
        setread 1
        beginchoices
        textchoice "散歩に出かける", walk
        textchoice "部屋で本を読む", read
        result 4
        .word 0

walk:
        passage 2
        mov global[20], 2
        playse 1
        crossfadebg 1, 45               ; the street comes in, and the figures cross-fade
        loadlayer 2, "chara_b.png"
        layerpos 2, 320, 470
        layerdepth 2, 0x20000
        layerfade 2, 0, 0x80000
        showlayer 2
        layerfade 1, 255, -0x80000
        page "二人で外に出ると、街灯がひとつずつ灯り始めた。", ""
        result 7
        .word 0
        voicepage "「風が気持ちいいな。来てよかった」", "湊", 3
        result 7
        .word 0
        setread 2
        jmp ending

read:
        passage 3
        mov global[20], 3
        playse 0
        page "棚から一冊を選んで、並んでページをめくる。", ""
        result 7
        .word 0
        voicepage "「この話、前にも読んだ気がする」", "陽菜", 4
        result 7
        .word 0
        setread 3

ending:
        passage 4
        mov global[20], 4
        page "気がつくと、空には一番星が出ていた。", ""
        result 7
        .word 0
        fadeoutbgm 90
        ; The dash is two box-drawing lines: the fonts' dash glyph stops short of its cell's
        ; edges, so two of them would show a gap.
        page "──おしまい。", ""
        result 7
        .word 0
        setread 4
        result 1
        .word 0
