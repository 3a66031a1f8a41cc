import QtQuick
import QtTest
import Norvik.Ui
import Norvik.Sistem
import Norvik.Router

// The member dashboards (the stocks home page among them), each laid out at a wide and a narrow width the way the
// content frame gives them one, and the member home logo's motion.
Item {
    id: stage
    width: 1280
    height: 800

    Component {
        id: uyeAnaSayfa
        UyeAnaSayfa {
        }
    }
    Component {
        id: iletisim
        Iletisim {
        }
    }
    Component {
        id: pdks
        PDKS {
        }
    }
    Component {
        id: projeler
        Projeler {
        }
    }
    Component {
        id: arkadaslar
        Arkadaslar {
        }
    }
    Component {
        id: bildirimler
        Bildirimler {
        }
    }
    Component {
        id: mesajlar
        Mesajlar {
        }
    }
    Component {
        id: stoklarAnaSayfa
        StoklarAnaSayfa {
        }
    }
    Component {
        id: kapsayici
        Item {
        }
    }

    readonly property var tumDurumlar: ["🟢 Her şey normal görünüyor", "🟢 Tüm sistemler şu an stabil", "🟡 Departmanınızda ilgilenmeniz gereken konular var", "🔵 Cnc tezgahları belirttiğiniz koşullarda stabil çalışıyor", "🔴 Azalan Stoklarınızı Kontrol Ediniz"]

    TestCase {
        id: testCase
        name: "Dashboards"
        when: windowShown

        SignalSpy {
            id: yolSpy
            target: Router
            signalName: "currentPathChanged"
        }

        function near(a, b, tol) {
            return Math.abs(a - b) <= (tol === undefined ? 0.5 : tol);
        }

        function sayfalar() {
            return [{
                    "sinif": "AnaSayfa",
                    "tip": uyeAnaSayfa,
                    "anaSayfa": true,
                    "resim": "qrc:/packages/norvik_ui/assets/core/icons/logo.png",
                    "baslik": "Sizin için çalışıyoruz",
                    "durum": 5,
                    "enGenis": 760
                }, {
                    "sinif": "Iletisim",
                    "tip": iletisim,
                    "resim": "qrc:/assets/keral/iletisim.png",
                    "baslik": "İletişim",
                    "durum": 5,
                    "enGenis": 760
                }, {
                    "sinif": "PDKS",
                    "tip": pdks,
                    "resim": "qrc:/assets/keral/pdks.png",
                    "baslik": "Personel Takip Sistemi",
                    "durum": 5,
                    "enGenis": 1200
                }, {
                    "sinif": "Projeler",
                    "tip": projeler,
                    "resim": "qrc:/assets/keral/projeler.png",
                    "baslik": "Proje Takip Sistemi",
                    "durum": 5,
                    "enGenis": 1200
                }, {
                    "sinif": "Arkadaslar",
                    "tip": arkadaslar,
                    "resim": "qrc:/assets/keral/arkadaslar.webp",
                    "baslik": "Arkadaşlar",
                    "durum": 1,
                    "enGenis": 1200
                }, {
                    "sinif": "Bildirimler",
                    "tip": bildirimler,
                    "resim": "qrc:/assets/keral/bildirimler.png",
                    "baslik": "Bildirimler",
                    "durum": 1,
                    "enGenis": 1200
                }, {
                    "sinif": "Mesajlar",
                    "tip": mesajlar,
                    "resim": "qrc:/assets/keral/mesajlar.png",
                    "baslik": "Mesajlar",
                    "durum": 1,
                    "enGenis": 1200
                }, {
                    "sinif": "StoklarAnaSayfa",
                    "tip": stoklarAnaSayfa,
                    "resim": "qrc:/assets/keral/stoklar.png",
                    "baslik": "Stoklar",
                    "durum": 5,
                    "enGenis": 760
                }];
        }

        // Every page at a width wider than its column and at a narrow one.
        function test_page_data() {
            const rows = [];
            for (const s of sayfalar())
                for (const w of [1400, 240])
                    rows.push(Object.assign({
                                "tag": s.sinif + "@" + w,
                                "genislik": w
                            }, s));
            return rows;
        }

        function labelOf(button) {
            return findChild(button, "label");
        }

        function test_page(data) {
            const page = createTemporaryObject(data.tip, stage, {
                    "width": data.genislik
                });
            verify(page);
            compare(page.objectName, data.sinif);

            // The picture is the page's own and it loads.
            const resim = findChild(page, "resim");
            verify(resim);
            compare(String(resim.source), data.resim);
            tryCompare(resim, "status", Image.Ready);
            compare(resim.height, 256);
            verify(resim.paintedWidth > 0);
            const baslik = findChild(page, "baslik");
            compare(baslik.text, data.baslik);
            compare(labelOf(baslik).fontSize, 24);

            // Exactly the first `durum` status lines, left-aligned and 5 apart.
            const lines = [];
            for (let i = 0; i < 5; ++i) {
                const line = findChild(page, "durum" + i);
                if (i < data.durum) {
                    verify(line, "status line " + i);
                    compare(line.text, stage.tumDurumlar[i]);
                    compare(labelOf(line).fontSize, 12);
                    compare(labelOf(line).fontWeight, 400);
                    lines.push(line);
                } else {
                    compare(line, null, "status line " + i + " must be absent");
                }
            }
            for (let i = 1; i < lines.length; ++i) {
                const prev = lines[i - 1].mapToItem(page, 0, lines[i - 1].height);
                const cur = lines[i].mapToItem(page, 0, 0);
                verify(near(cur.x, prev.x), "left ends aligned");
                verify(near((cur.y - prev.y) / findChild(page, "baslikBlogu").scale, 5), "5 apart");
            }
            const ust = findChild(page, "baslikAyrintilar");
            compare(ust.text, "Ayrıntılar");
            verify(ust.etkin);
            verify(near(ust.mapToItem(page, 0, 0).x, lines[0].mapToItem(page, 0, 0).x), "details button aligned with the status lines");
            const lastBottom = lines[lines.length - 1].mapToItem(page, 0, lines[lines.length - 1].height).y;
            verify(near((ust.mapToItem(page, 0, 0).y - lastBottom) / findChild(page, "baslikBlogu").scale, 10), "a gap of 10 above the details button");

            // The column: as wide as the room allows up to the page's widest, centred,
            // with a margin of 16.
            const sutun = findChild(page, "sutun");
            const beklenen = Math.min(data.enGenis, data.genislik - 32);
            verify(near(sutun.width, beklenen));
            verify(near(sutun.x, (data.genislik - beklenen) / 2));
            compare(sutun.y, 16);

            // The header shrinks as a whole in a narrow window and never grows.
            const blok = findChild(page, "baslikBlogu");
            const blokSol = blok.mapToItem(sutun, 0, 0).x;
            const blokGenislik = blok.width * blok.scale;
            if (data.genislik < 500) {
                verify(blok.scale < 1, "scaled down, scale " + blok.scale);
                verify(near(blokGenislik, sutun.width), "fills the column exactly");
            } else {
                compare(blok.scale, 1);
            }
            verify(blokSol >= -0.5 && blokSol + blokGenislik <= sutun.width + 0.5, "header fits the column");
            if (data.anaSayfa) {
                verify(near(blokSol, 0), "member home header at the left");
                // Texts beside the logo, not under it.
                verify(baslik.mapToItem(page, 0, 0).x > resim.mapToItem(page, resim.width, 0).x - 0.5);
            } else {
                verify(near(blokSol + blokGenislik / 2, sutun.width / 2), "header centred");
                const rc = resim.mapToItem(page, resim.width / 2, 0).x;
                verify(near(baslik.mapToItem(page, baslik.width / 2, 0).x, rc), "title centred under the picture");
                verify(baslik.mapToItem(page, 0, 0).y >= resim.mapToItem(page, 0, resim.height).y - 0.5);
            }

            // Heading and suggestions keep their size whatever the width.
            const oneriler = findChild(page, "onerilerBasligi");
            compare(oneriler.text, "Öneriler");
            compare(labelOf(oneriler).fontSize, 18);
            verify(near(oneriler.mapToItem(sutun, 0, 0).x, 0), "heading at the left");
            const kart = findChild(page, "oneriKarti");
            verify(near(kart.width, sutun.width));
            compare(kart.resolved.shadowBlur, 0);
            const metinler = ["💡 Birinci Oneri", "💡 Ikinci Oneri", "💡 Ucuncu Oneri"];
            let ustY = -1;
            for (let i = 0; i < 3; ++i) {
                const o = findChild(kart, "oneri" + i);
                compare(o.text, metinler[i]);
                compare(labelOf(o).fontSize, 12);
                compare(labelOf(o).fontWeight, 300);
                const y = o.mapToItem(page, 0, 0).y;
                verify(y > ustY, "one under another");
                ustY = y;
            }
            const alt = findChild(kart, "kartAyrintilar");
            compare(alt.text, "Ayrıntılar");
            verify(alt.etkin);
            const kutu = findChild(kart, "box");
            const altSag = alt.mapToItem(kutu, alt.width, alt.height);
            verify(altSag.x <= kutu.width && altSag.x > kutu.width - 20, "card button at the right");
            verify(altSag.y <= kutu.height && altSag.y > kutu.height - 20, "card button at the bottom");
            verify(alt.mapToItem(page, 0, 0).y > ustY, "card button below the suggestions");

            // The page reports the height of all it holds, margin included.
            verify(near(page.implicitHeight, kart.mapToItem(page, 0, kart.height).y + 16));

            // Both details buttons are live yet lead nowhere and change nothing.
            page.height = Math.max(stage.height, page.implicitHeight);
            yolSpy.clear();
            const oncekiYukseklik = page.implicitHeight;
            for (const b of [ust, alt]) {
                const p = b.mapToItem(stage, b.width / 2, b.height / 2);
                if (p.y < stage.height) {
                    mouseClick(stage, p.x, p.y);
                } else {
                    b.pressed();
                }
            }
            compare(yolSpy.count, 0);
            compare(page.objectName, data.sinif);
            compare(page.implicitHeight, oncekiYukseklik);
        }

        // The logo turns and swings only while the member home is shown.
        function test_logoMovesOnlyWhileShown() {
            const page = createTemporaryObject(uyeAnaSayfa, stage, {
                    "width": 1000
                });
            // The animations are the picture's own (its property value sources).
            const logo = findChild(page, "resim");
            verify(logo);
            const donme = findChild(logo, "logoDonme");
            const boyut = findChild(logo, "logoBoyut");
            verify(donme && boyut);
            compare(donme.duration, 50000);
            compare(donme.from, 0);
            compare(donme.to, 360);
            compare(donme.direction, RotationAnimation.Clockwise);
            compare(donme.loops, -1); // endless
            compare(boyut.loops, -1);
            compare(boyut.animations.length, 2);
            const adimlar = [[1, 1.1], [1.1, 1]];
            for (let i = 0; i < 2; ++i) {
                compare(boyut.animations[i].from, adimlar[i][0]);
                compare(boyut.animations[i].to, adimlar[i][1]);
                compare(boyut.animations[i].duration, 10000);
            }
            verify(donme.running && boyut.running);
            tryVerify(() => logo.rotation > 0 && logo.scale > 1, 3000, "the logo moves while shown");
            verify(logo.scale <= 1.1);
            page.visible = false;
            verify(!donme.running && !boyut.running);
            const r = logo.rotation;
            wait(200);
            compare(logo.rotation, r);
            page.visible = true;
            verify(donme.running && boyut.running);
            tryVerify(() => logo.rotation !== r, 3000);

            // Hiding an ancestor (as when another area replaces this one) stops it too.
            const kap = createTemporaryObject(kapsayici, stage);
            page.parent = kap;
            verify(donme.running);
            kap.visible = false;
            verify(!donme.running && !boyut.running);
        }

        // The dashboard pages carry no motion.
        function test_otherPagesDoNotMove() {
            for (const c of [iletisim, pdks, arkadaslar]) {
                const page = createTemporaryObject(c, stage, {
                        "width": 1000
                    });
                const resim = findChild(page, "resim");
                verify(resim);
                compare(findChild(resim, "logoDonme"), null);
                compare(findChild(resim, "logoBoyut"), null);
                compare(resim.rotation, 0);
            }
        }
    }
}
