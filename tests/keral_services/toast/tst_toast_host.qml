import QtQuick
import QtQuick.Window
import QtTest
import Norvik.Toast

Item {
    Window {
        id: win
        width: 800
        height: 600
        visible: true
        // A page that navigation replaces; toasts must not live inside it.
        Item {
            id: page
            anchors.fill: parent
        }
    }

    TestCase {
        name: "ToastHost"
        when: windowShown

        function initTestCase() {
            Toasts.setWindow(win);
        }
        function cleanup() {
            Toasts.dismissAll();
        }

        function toastItems() {
            const stack = findChild(win.contentItem, "ToastStack");
            verify(stack, "the host is in the window's content item");
            const out = [];
            for (let i = 0; i < stack.children.length; ++i)
                if (stack.children[i].objectName === "Toast")
                    out.push(stack.children[i]);
            return out;
        }

        function test_placementColoursAndStacking() {
            Toasts.show(Toasts.Success, "Tamam");
            Toasts.show(Toasts.Error, "Hata");
            Toasts.show(Toasts.Info, "Bilgi");
            tryCompare(toastItems(), "length", 3);
            waitForRendering(win.contentItem);
            const items = toastItems();
            const expected = ["#32bc32", "#ff3a30", "#47afff"];
            for (let i = 0; i < 3; ++i) {
                compare(String(items[i].color), expected[i]);
                compare(items[i].radius, 4);
                verify(findChild(items[i], "ToastClose").visible, "the close button is always shown");
            }
            // Top-right: 32 from the top, 20 from the right, each below the one before.
            const first = items[0].mapToItem(win.contentItem, 0, 0);
            compare(first.y, 32);
            compare(first.x + items[0].width, win.width - 20);
            for (let i = 1; i < 3; ++i) {
                const prev = items[i - 1].mapToItem(win.contentItem, 0, 0);
                const cur = items[i].mapToItem(win.contentItem, 0, 0);
                verify(cur.y >= prev.y + items[i - 1].height, "toast " + i + " overlaps the one above");
                compare(cur.x + items[i].width, win.width - 20);
            }
            // Not a child of the page, so replacing the page keeps them.
            verify(findChild(page, "ToastStack") === null);
        }

        function test_titleNeverRunsUnderTheCloseButton_data() {
            return [{
                    "tag": "short",
                    "title": "Tamam"
                }, {
                    "tag": "log-in line",
                    "title": "Sn. Sistem Yöneticisi Girişiniz Yapıldı."
                }, {
                    "tag": "wraps",
                    "title": "Sn. Çok Uzun Bir İsim Ve Daha Da Uzun Bir Soyisim Girişiniz Yapıldı."
                }];
        }
        function test_titleNeverRunsUnderTheCloseButton(data) {
            Toasts.show(Toasts.Success, data.title);
            tryCompare(toastItems(), "length", 1);
            const toast = toastItems()[0];
            const title = findChild(toast, "ToastTitle");
            const close = findChild(toast, "ToastClose");
            const titleRight = title.mapToItem(toast, title.width, 0).x;
            const closeLeft = close.mapToItem(toast, 0, 0).x;
            verify(titleRight <= closeLeft, "title ends at " + titleRight + ", close starts at " + closeLeft);
            verify(title.contentWidth <= title.width + 0.5, "the title fits its own width");
            verify(toast.width <= 360);
        }

        function test_closeButtonAndDismissAll() {
            Toasts.show(Toasts.Info, "bir");
            Toasts.show(Toasts.Info, "iki");
            tryCompare(toastItems(), "length", 2);
            waitForRendering(win.contentItem);
            const close = findChild(toastItems()[0], "ToastClose");
            mouseClick(close);
            tryCompare(toastItems(), "length", 1);
            compare(Toasts.model.get(0).title, "iki");
            Toasts.show(Toasts.Error, "üç");
            Toasts.dismissAll();
            tryCompare(toastItems(), "length", 0);
        }

        // Objects below `item` that keep a list of toasts or bring it in step: the
        // host's own list is the only one, a toast holds none.
        function listKeepers(item) {
            let found = [];
            const data = item.data ?? [];
            for (let i = 0; i < data.length; ++i) {
                const o = data[i];
                if (String(o).startsWith("QQmlListModel") || typeof o.sync === "function")
                    found.push(String(o));
                if (o.data !== undefined)
                    found = found.concat(listKeepers(o));
            }
            return found;
        }

        function test_oneListOfToasts() {
            Toasts.show(Toasts.Info, "bir");
            Toasts.show(Toasts.Error, "iki");
            tryCompare(toastItems(), "length", 2);
            for (const toast of toastItems())
                compare(listKeepers(toast), [], "a toast keeps no list of its own");
            // The service's model is the only one: the host keeps no copy to bring in step.
            const host = findChild(win.contentItem, "ToastHost");
            compare(listKeepers(host), []);
        }

        function test_closesByItself() {
            Toasts.show(Toasts.Success, "kendiliğinden");
            tryCompare(toastItems(), "length", 1);
            wait(3000);
            compare(toastItems().length, 1, "still shown before 4 s");
            tryCompare(Toasts.model, "count", 0, 3000);
            compare(toastItems().length, 0);
        }
    }
}
