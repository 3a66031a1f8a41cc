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

    Component { id: sayfa; KisiAnaSayfa { anchors.fill: parent } }

    TestCase {
        name: "GirisSayfasi"
        when: windowShown

        readonly property string hata: "Girilen Bilgileri Kontrol Ediniz."

        function errorToasts() {
            let n = 0
            for (let i = 0; i < Toasts.model.count; ++i) {
                const t = Toasts.model.get(i)
                n += t.kind === Toasts.Error && t.title === hata ? 1 : 0
            }
            return n
        }

        function init() { Toasts.dismissAll() }

        function yaz(text) {
            for (const c of text)
                keyClick(c)
        }

        function kutu(page, name) {
            const b = findChild(page, name)
            verify(b, name)
            return b
        }

        function test_openingFocusesTheUserName() {
            const page = createTemporaryObject(sayfa, stage)
            tryVerify(() => kutu(page, "KullaniciAdiKutusu").field.activeFocus)
            verify(!kutu(page, "ParolaKutusu").field.activeFocus)
        }

        function test_typingFillsTheFormAndHidesThePassword() {
            const page = createTemporaryObject(sayfa, stage)
            const ad = kutu(page, "KullaniciAdiKutusu")
            const parola = kutu(page, "ParolaKutusu")
            tryVerify(() => ad.field.activeFocus)
            yaz("ada")
            compare(page.kullaniciAdi, "ada")

            mouseClick(parola.field)
            tryVerify(() => parola.field.activeFocus)
            yaz("s1r")
            compare(page.parola, "s1r")
            compare(parola.field.displayText, "♥♥♥")
            compare(ad.field.displayText, "ada")
        }

        // Enter (Return or the keypad's) in either box logs in with what was typed, as the
        // button does; the refused log-in (no server here) shows its error toast.
        function test_enterLogsIn_data() {
            return [
                { tag: "Return in the name box", box: "KullaniciAdiKutusu", key: Qt.Key_Return },
                { tag: "Enter in the password box", box: "ParolaKutusu", key: Qt.Key_Enter }
            ]
        }
        function test_enterLogsIn(data) {
            const page = createTemporaryObject(sayfa, stage)
            const ad = kutu(page, "KullaniciAdiKutusu")
            tryVerify(() => ad.field.activeFocus)
            yaz("ada")
            const box = kutu(page, data.box)
            mouseClick(box.field)
            tryVerify(() => box.field.activeFocus)
            wait(300)
            compare(errorToasts(), 0)
            keyClick(data.key)
            tryVerify(() => errorToasts() === 1)
            compare(page.kullaniciAdi, "ada")
        }
    }
}
