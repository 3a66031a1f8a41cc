import QtQuick
import QtTest
import Norvik.Ui
import Norvik.TestSupport

Item {
    id: stage
    width: 800
    height: 600

    // What the content below registers when it is made.
    property Item icerikOgesi: null
    property var sonuclar: []

    Component {
        id: kisaIcerik
        Rectangle {
            objectName: "kisa"
            width: 300
            height: 200
            color: "white"
            Component.onCompleted: stage.icerikOgesi = this
            MouseArea {
                objectName: "kapatDugmesi"
                anchors.centerIn: parent
                width: 80
                height: 40
                onClicked: NorvikDialog.kapat({
                        "secilen": 42
                    })
            }
        }
    }
    Component {
        id: uzunIcerik
        Rectangle {
            objectName: "uzun"
            width: 300
            height: 2000
            color: "white"
            Component.onCompleted: stage.icerikOgesi = this
        }
    }
    Component {
        id: ekBir
        Rectangle {
            objectName: "ekBir"
            width: 200
            height: 30
        }
    }
    Component {
        id: ekIki
        Rectangle {
            objectName: "ekIki"
            width: 250
            height: 40
        }
    }

    TestCase {
        id: testCase
        name: "Dialog"
        when: windowShown

        function ac(icerik, ayarlar) {
            stage.icerikOgesi = null;
            stage.sonuclar = [];
            const sonuc = NorvikCoreService.dialogGoster(stage, icerik, ayarlar);
            sonuc.then(function (deger) {
                    stage.sonuclar = stage.sonuclar.concat([deger]);
                });
            tryVerify(() => stage.icerikOgesi !== null);
            return sonuc;
        }
        // The dialog's box: the content's nearest clipping ancestor.
        function kutu() {
            let p = stage.icerikOgesi;
            while (p && !p.clip)
                p = p.parent;
            return p;
        }
        // Waits out the opening, or the closing and the dialog's removal.
        function acilisiBekle() {
            tryVerify(() => kutu() && kutu().parent.opacity === 1, 1500);
        }
        function kapanisiBekle() {
            tryVerify(() => stage.icerikOgesi === null, 1500);
        }

        function test_closingValue_data() {
            return [{
                    "tag": "closed with a value",
                    "nasil": "deger",
                    "beklenen": 42
                }, {
                    "tag": "press on the barrier",
                    "nasil": "bariyer",
                    "beklenen": undefined
                }, {
                    "tag": "Escape",
                    "nasil": "escape",
                    "beklenen": undefined
                }, {
                    "tag": "the caller closes it",
                    "nasil": "cagiran",
                    "beklenen": "tamam"
                },];
        }
        function test_closingValue(data) {
            const sonuc = ac(kisaIcerik);
            acilisiBekle();
            verify(!sonuc.tamamlandi);
            if (data.nasil === "deger")
                mouseClick(findChild(stage.icerikOgesi, "kapatDugmesi"));
            else if (data.nasil === "bariyer")
                mouseClick(stage, 20, 20);
            else if (data.nasil === "escape")
                keyClick(Qt.Key_Escape);
            else
                sonuc.kapat("tamam");
            // Completed when the dialog starts to close, before its closing animation.
            tryCompare(stage.sonuclar, "length", 1, 200);
            const deger = stage.sonuclar[0];
            if (data.beklenen === 42)
                compare(deger.secilen, 42);
            else
                compare(deger, data.beklenen);
            verify(sonuc.tamamlandi);
            verify(stage.icerikOgesi !== null, "the dialog is still closing");
            kapanisiBekle();
            compare(stage.sonuclar.length, 1);
        // A press on the dialog's own surface does not close it.
        }

        TestCeviri {
            id: ceviri
        }

        // Screen readers call the barrier what the platform calls dismissing, in the
        // language Qt's own translations give it.
        function test_barrierLabel_data() {
            return [{
                    "tag": "Qt untranslated",
                    "ceviri": "",
                    "etiket": "Close"
                }, {
                    "tag": "Qt in Turkish",
                    "ceviri": "Kapat",
                    "etiket": "Kapat"
                }, {
                    "tag": "Qt in German",
                    "ceviri": "Schließen",
                    "etiket": "Schließen"
                },];
        }
        function test_barrierLabel(data) {
            if (data.ceviri)
                ceviri.kur("QPlatformTheme", "Close", data.ceviri);
            ac(kisaIcerik);
            acilisiBekle();
            const bariyer = findChild(stage.Window.contentItem, "bariyer");
            verify(bariyer);
            compare(bariyer.Accessible.role, Accessible.Button);
            compare(bariyer.Accessible.name, data.etiket);
            ceviri.kaldir();
            keyClick(Qt.Key_Escape);
            kapanisiBekle();
        }

        function test_pressInsideKeepsItOpen() {
            const sonuc = ac(kisaIcerik);
            acilisiBekle();
            mouseClick(stage.icerikOgesi, 10, 10);
            wait(100);
            verify(!sonuc.tamamlandi);
            keyClick(Qt.Key_Escape);
            kapanisiBekle();
        }

        function test_tallContentScrollsInItsBox() {
            ac(uzunIcerik);
            acilisiBekle();
            const box = kutu();
            compare(box.height, 0.9 * stage.height);
            const pos = box.mapToItem(stage, 0, 0);
            fuzzyCompare(pos.y, (stage.height - box.height) / 2, 1);
            compare(box.contentHeight, 2000);
            mouseDrag(box, box.width / 2, box.height - 20, 0, -300);
            tryVerify(() => box.contentY > 100);
            // The barrier around the box is still there to press.
            mouseClick(stage, 20, 10);
            tryCompare(stage.sonuclar, "length", 1, 200);
            compare(stage.sonuclar[0], undefined);
            kapanisiBekle();
        }

        function test_extraViewsBelowInOrder_data() {
            return [{
                    "tag": "none",
                    "ek": undefined,
                    "adlar": []
                }, {
                    "tag": "two",
                    "ek": {
                        "ekIcerikler": [ekBir, ekIki]
                    },
                    "adlar": ["ekBir", "ekIki"]
                },];
        }
        function test_extraViewsBelowInOrder(data) {
            ac(kisaIcerik, data.ek);
            acilisiBekle();
            const box = kutu();
            let y = stage.icerikOgesi.mapToItem(box.contentItem, 0, 0).y + stage.icerikOgesi.height;
            for (const ad of data.adlar) {
                const item = findChild(box.contentItem, ad);
                verify(item, ad);
                const top = item.mapToItem(box.contentItem, 0, 0).y;
                compare(top, y, ad);
                y = top + item.height;
            }
            compare(box.contentHeight, y);
            keyClick(Qt.Key_Escape);
            kapanisiBekle();
        }

        // Opening takes a second: half-way the dialog is half faded in and already
        // past the middle of its growth (the curve is fast first and overshoots).
        function test_openingAndClosingTakeASecond() {
            const sonuc = ac(kisaIcerik);
            const govde = kutu().parent;
            wait(450);
            verify(govde.opacity > 0.3 && govde.opacity < 0.7, "opacity " + govde.opacity);
            verify(govde.scale > 0.95 && govde.scale < 1.1, "scale " + govde.scale);
            wait(650);
            compare(govde.opacity, 1);
            compare(govde.scale, 1);
            sonuc.kapat();
            wait(450);
            verify(stage.icerikOgesi !== null);
            verify(govde.opacity > 0.3 && govde.opacity < 0.7, "opacity " + govde.opacity);
            verify(govde.scale > 0.9 && govde.scale <= 1.1, "scale " + govde.scale);
            kapanisiBekle();
        }
    }
}
