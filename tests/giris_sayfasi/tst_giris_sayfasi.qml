import QtQuick
import QtTest
import Norvik.Sistem
import Norvik.Toast

// The log-in form. No server and no socket here: a log-in attempt fails at once with
// the error toast, which is how the test sees that one was made.
Item {
    id: stage
    width: 1200
    height: 760

    Component {
        id: sayfa
        KisiAnaSayfa {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "GirisSayfasi"
        when: windowShown

        readonly property string hata: "Girilen Bilgileri Kontrol Ediniz."

        function errorToasts() {
            let n = 0;
            for (let i = 0; i < Toasts.model.count; ++i) {
                const t = Toasts.model.get(i);
                n += t.kind === Toasts.Error && t.title === hata ? 1 : 0;
            }
            return n;
        }

        function init() {
            Toasts.dismissAll();
        }

        function yaz(text) {
            for (const c of text)
                keyClick(c);
        }

        function kutu(page, name) {
            const b = findChild(page, name);
            verify(b, name);
            return b;
        }

        function test_openingFocusesTheUserName() {
            const page = createTemporaryObject(sayfa, stage);
            tryVerify(() => kutu(page, "KullaniciAdiKutusu").field.activeFocus);
            verify(!kutu(page, "ParolaKutusu").field.activeFocus);
        }

        function test_typingFillsTheFormAndHidesThePassword() {
            const page = createTemporaryObject(sayfa, stage);
            const ad = kutu(page, "KullaniciAdiKutusu");
            const parola = kutu(page, "ParolaKutusu");
            tryVerify(() => ad.field.activeFocus);
            yaz("ada");
            compare(page.kullaniciAdi, "ada");
            mouseClick(parola.field);
            tryVerify(() => parola.field.activeFocus);
            yaz("s1r");
            compare(page.parola, "s1r");
            compare(parola.field.displayText, "♥♥♥");
            compare(ad.field.displayText, "ada");
        }

        // Enter in either box logs nobody in; only the button does.
        function test_onlyTheButtonLogsIn() {
            const page = createTemporaryObject(sayfa, stage);
            const ad = kutu(page, "KullaniciAdiKutusu");
            const parola = kutu(page, "ParolaKutusu");
            tryVerify(() => ad.field.activeFocus);
            yaz("ada");
            for (const key of [Qt.Key_Return, Qt.Key_Enter])
                keyClick(key);
            mouseClick(parola.field);
            tryVerify(() => parola.field.activeFocus);
            yaz("xy");
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Enter);
            wait(300);
            compare(errorToasts(), 0);
            compare(page.kullaniciAdi, "ada");
            compare(page.parola, "xy");
            mouseClick(findChild(page, "GirisButonu"));
            tryVerify(() => errorToasts() === 1);
        }

        // The keyboard's way in: the name, Tab, the password, Tab to the button, and
        // Enter or Space on it, with what was typed.
        function test_keyboardLogsInFromTheButton_data() {
            return [{
                    "tag": "Return",
                    "key": Qt.Key_Return
                }, {
                    "tag": "keypad Enter",
                    "key": Qt.Key_Enter
                }, {
                    "tag": "Space",
                    "key": Qt.Key_Space
                }];
        }
        function test_keyboardLogsInFromTheButton(data) {
            const page = createTemporaryObject(sayfa, stage);
            tryVerify(() => kutu(page, "KullaniciAdiKutusu").field.activeFocus);
            yaz("ada");
            keyClick(Qt.Key_Tab);
            verify(kutu(page, "ParolaKutusu").field.activeFocus, "Tab from the name reaches the password");
            yaz("xy");
            keyClick(Qt.Key_Tab);
            const button = kutu(page, "GirisButonu");
            verify(button.activeFocus, "Tab from the password reaches the button");
            compare(errorToasts(), 0);
            keyClick(data.key);
            tryVerify(() => errorToasts() === 1);
            compare(page.kullaniciAdi, "ada");
            compare(page.parola, "xy");
        }
    }
}
