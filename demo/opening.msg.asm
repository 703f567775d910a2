; The demo's message script: a morning scene of voiced and unvoiced pages over the room, the
; window panel and a figure. At its end the passage is read, and it starts again, so that
; Control skips it the second time.
        voicefolder "voice"
        allowedactions 3
        allowaction 1
        allowaction 2
        allowaction 3
        allowaction 4
        allowaction 5
        loadbg 0, "bg_room.png"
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
start:
        passage 1
        voicepage "「おはよう。今日は少し早いね」", "陽菜", 1
        result 7
        .word 0
        voicepage "「うん、なんだか目が覚めちゃって。外、もう明るいよ」", "湊", 2
        result 7
        .word 0
        page "窓の外では、朝の光が静かに揺れていた。遠くで電車の音がする。", ""
        result 7
        .word 0
        voicepage "「じゃあ、一緒に朝ごはんにしよう」", "陽菜", 3
        result 7
        .word 0
        setread 1
        jmp start
