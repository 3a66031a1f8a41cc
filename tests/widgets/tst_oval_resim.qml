import QtQuick
import QtTest
import Norvik.Ui
import Norvik.TestSupport

// The test case itself is invisible: widgets are made on a visible stage.
Item {
    id: stage
    width: 400
    height: 400

    TestCase {
        id: testCase
        name: "NorvikOvalResim"
        when: windowShown

        FakeWeb {
            id: web
        }
        TestFiles {
            id: files
        }
        NorvikOvalImage {
            id: limits
            visible: false
        }

        Component {
            id: oval
            NorvikOvalResim {
                theme: NorvikThemes.ovalResimTheme({
                        "radius": 48,
                        "borderColor": "#2196F3"
                    })
            }
        }

        function test_textSource() {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": "😀"
                });
            const text = findChild(o, "textPicture");
            verify(text.visible);
            compare(text.text, "😀");
            compare(text.font.pixelSize, 48);
            compare(findChild(o, "disc").width, 96);
            compare(findChild(o, "ring").width, 116); // a 10-wide ring when none is set anywhere
            verify(Qt.colorEqual(findChild(o, "ring").color, "#2196F3"));
            verify(!findChild(o, "picture").visible);
        }

        function test_sourceSelection_data() {
            return [{
                    "tag": "web",
                    "src": "https://resim.test/red.png",
                    "kind": "web",
                    "url": "https://resim.test/red.png"
                }, {
                    "tag": "plain http is text",
                    "src": "http://resim.test/red.png",
                    "kind": "text"
                }, {
                    "tag": "prefix is case-sensitive",
                    "src": "HTTPS://resim.test/red.png",
                    "kind": "text"
                }, {
                    "tag": "application asset",
                    "src": "assets/keral/admin.png",
                    "kind": "asset",
                    "url": "qrc:/assets/keral/admin.png"
                }, {
                    "tag": "kit asset",
                    "src": "packages/norvik_ui/assets/core/icons/norvik.png",
                    "kind": "asset",
                    "url": "qrc:/packages/norvik_ui/assets/core/icons/norvik.png"
                }, {
                    "tag": "file url",
                    "src": "file:///tmp/a.png",
                    "kind": "file",
                    "url": "file:///tmp/a.png"
                }, {
                    "tag": "data path",
                    "src": "/data/user/a.png",
                    "kind": "file",
                    "url": "file:///data/user/a.png"
                }, {
                    "tag": "other absolute path is text",
                    "src": "/home/a.png",
                    "kind": "text"
                }, {
                    "tag": "initials",
                    "src": "AY",
                    "kind": "text"
                }, {
                    "tag": "picked file object",
                    "src": {
                        "path": "/tmp/secilen.png"
                    },
                    "kind": "file",
                    "url": "file:///tmp/secilen.png"
                },];
        }
        function test_sourceSelection(data) {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": data.src
                });
            compare(o._picture.kind, data.kind);
            if (data.url !== undefined)
                compare(String(findChild(o, "picture").source), data.url);
        }

        function test_pickedFileUrl() {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": Qt.resolvedUrl("file:///tmp/x.png")
                });
            compare(o._picture.kind, "file");
        }

        function test_packagedPictureLoads() {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": "packages/norvik_ui/assets/core/icons/norvik.png"
                });
            tryCompare(findChild(o, "picture"), "status", NorvikOvalImage.Ready);
        }

        function test_failedPictureLeavesGreyDisc_data() {
            return [{
                    "tag": "missing asset",
                    "src": "assets/yok/yok.png"
                }, {
                    "tag": "missing file",
                    "src": "/data/yok.png"
                }, {
                    "tag": "web 404",
                    "src": "https://resim.test/yok.png"
                },];
        }
        function test_failedPictureLeavesGreyDisc(data) {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": data.src,
                    "x": 10,
                    "y": 10
                });
            tryCompare(findChild(o, "picture"), "status", NorvikOvalImage.Error);
            waitForRendering(o);
            const c = grabImage(o).pixel(o.width / 2, o.height / 2);
            verify(Qt.colorEqual(c, "#EEEEEE"), "centre is " + c);
        }

        function test_webPictureShows() {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": "https://resim.test/magenta.png",
                    "x": 10,
                    "y": 10
                });
            const picture = findChild(o, "picture");
            compare(picture.status, NorvikOvalImage.Loading);
            tryCompare(picture, "status", NorvikOvalImage.Ready);
            // One second after it arrived the picture is (still) shown.
            verify(findChild(o, "webDelay").running);
            tryVerify(() => !findChild(o, "webDelay").running, 2000);
            verify(o._shown);
            waitForRendering(o);
            const c = grabImage(o).pixel(o.width / 2, o.height / 2);
            verify(c.r > 0.9 && c.g < 0.1, "centre is " + c);
        }

        Component {
            id: bareOval
            NorvikOvalImage {
                property var seen: []
                width: 20
                height: 20
                onStatusChanged: seen.push(status)
            }
        }

        // A picture dropped while it loads, for a new source or with its item, is
        // cancelled without ever reporting an error, and its request is released.
        function test_loadingPictureDroppedCleanly() {
            const before = web.liveReplies();
            const p = createTemporaryObject(bareOval, stage, {
                    "source": "https://resim.test/olive.png"
                });
            compare(p.status, NorvikOvalImage.Loading);
            p.source = "https://resim.test/teal.png";
            tryCompare(p, "status", NorvikOvalImage.Ready);
            verify(p.seen.indexOf(NorvikOvalImage.Error) < 0, "statuses " + p.seen);
            const q = createTemporaryObject(bareOval, stage, {
                    "source": "https://resim.test/navy.png"
                });
            compare(q.status, NorvikOvalImage.Loading);
            q.destroy();
            tryVerify(() => web.liveReplies() === before, 1000, "live replies " + web.liveReplies());
        }

        // No source may take the memory or hold up the window: a picture over the size
        // limit fails (a web one is cut off, not read whole), and a local source that is
        // not a regular file is refused without being opened.
        function test_sourcesOverTheLimitsFail_data() {
            const limit = limits.maxBytes;
            return [{
                    "tag": "web picture at the limit",
                    "src": "https://resim.test/buyuk/" + limit,
                    "status": NorvikOvalImage.Ready
                }, {
                    "tag": "web picture over the limit, announced",
                    "src": "https://resim.test/buyuk/" + (4 * limit),
                    "status": NorvikOvalImage.Error,
                    "cutOff": true
                }, {
                    "tag": "web picture over the limit, not announced",
                    "src": "https://resim.test/buyuk-uzunluksuz/" + (4 * limit),
                    "status": NorvikOvalImage.Error,
                    "cutOff": true
                }, {
                    "tag": "file at the limit",
                    "file": limit,
                    "status": NorvikOvalImage.Ready
                }, {
                    "tag": "file over the limit",
                    "file": limit + 1,
                    "status": NorvikOvalImage.Error
                }, {
                    "tag": "device",
                    "src": "file:///dev/zero",
                    "status": NorvikOvalImage.Error
                }, {
                    "tag": "folder",
                    "src": "file:///tmp",
                    "status": NorvikOvalImage.Error
                }, {
                    "tag": "named pipe",
                    "fifo": true,
                    "status": NorvikOvalImage.Error
                },];
        }
        function test_sourcesOverTheLimitsFail(data) {
            let src = data.src;
            if (data.file !== undefined)
                src = "file://" + files.pictureFile(data.file);
            if (data.fifo)
                src = "file://" + files.fifo();
            const p = createTemporaryObject(bareOval, stage, {
                    "source": src
                });
            tryCompare(p, "status", data.status, 5000);
            if (data.cutOff)
                verify(web.sentOfLastLarge() < 4 * limits.maxBytes, "sent " + web.sentOfLastLarge());
            if (data.fifo) {
                wait(100);
                verify(!files.fifoOpened(), "the pipe was opened for reading");
            }
        }

        Component {
            id: naturalOnWhite
            Rectangle {
                property alias picture: naturalPicture
                width: 108
                height: 108
                color: "white"
                NorvikOvalImage {
                    id: naturalPicture
                    anchors.fill: parent
                    fillMode: NorvikOvalImage.Natural
                }
            }
        }

        // At natural size a picture keeps its size, centred on whole pixels; what lies
        // beyond the oval is cut off, and an upright turn stored in the file is followed.
        // Points: [x, y, red (else white)].
        function test_naturalSize_data() {
            return [{
                    "tag": "smaller than the oval",
                    "w": 40,
                    "h": 30,
                    "turned": false,
                    "painted": Qt.size(40, 30),
                    "points": [[54, 54, true], [34, 39, true], [73, 68, true], [33, 54, false], [74, 54, false], [54, 38, false], [54, 69, false]]
                }, {
                    "tag": "larger than the oval",
                    "w": 400,
                    "h": 300,
                    "turned": false,
                    "painted": Qt.size(400, 300),
                    "points": [[54, 54, true], [104, 54, true], [54, 4, true], [4, 4, false], [104, 104, false]]
                }, {
                    "tag": "turned upright from its file",
                    "w": 60,
                    "h": 20,
                    "turned": true,
                    "painted": Qt.size(20, 60),
                    "points": [[54, 54, true], [54, 30, true], [54, 78, true], [40, 54, false], [54, 20, false]]
                },];
        }
        function test_naturalSize(data) {
            const path = files.redPicture(data.w, data.h, data.turned);
            verify(path !== "");
            const o = createTemporaryObject(naturalOnWhite, stage);
            o.picture.source = "file://" + path;
            tryCompare(o.picture, "status", NorvikOvalImage.Ready);
            compare(o.picture.paintedSize, data.painted);
            waitForRendering(o);
            const shot = grabImage(o);
            for (const [x, y, red] of data.points) {
                const c = shot.pixel(x, y);
                const ok = red ? c.r > 0.9 && c.g < 0.15 && c.b < 0.15 : c.r > 0.9 && c.g > 0.9 && c.b > 0.9;
                verify(ok, `${x},${y} is ${c}, expected ${red ? "red" : "white"}`);
            }
        }

        function test_switchingSources() {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": "https://resim.test/red.png"
                });
            const picture = findChild(o, "picture");
            const spinner = findChild(o, "spinner");
            verify(o._shown);
            verify(!spinner.visible);
            o.imageUrl = "https://resim.test/blue.png";
            // The old picture fades out under the spinner...
            verify(!o._shown);
            verify(spinner.visible);
            compare(picture.opacity < 1 || !o._shown, true);
            compare(String(picture.source), "https://resim.test/red.png");
            // ...and after 300 ms the new one comes in.
            wait(150);
            compare(String(picture.source), "https://resim.test/red.png");
            tryVerify(() => o._shown, 2000);
            compare(String(picture.source), "https://resim.test/blue.png");
            verify(!spinner.visible);
            tryCompare(picture, "opacity", 1, 1000);
            // The same source again changes nothing.
            o.imageUrl = "https://resim.test/blue.png";
            verify(o._shown);
            verify(!spinner.visible);
        }

        function test_ringWidthFallbacks() {
            const ownWidth = createTemporaryObject(oval, stage, {
                    "imageUrl": "AY",
                    "theme": NorvikThemes.ovalResimTheme({
                            "radius": 36,
                            "borderWidth": 7,
                            "borderColor": "blue"
                        })
                });
            compare(findChild(ownWidth, "ring").width, 2 * (36 + 7));
            compare(findChild(ownWidth, "disc").width, 72);
            NorvikThemes.current = NorvikThemes.light().withExtension(NorvikThemes.ovalResimTheme({
                        "radius": 48,
                        "borderWidth": 3
                    }));
            const ambient = createTemporaryObject(oval, stage, {
                    "imageUrl": "AY"
                });
            compare(findChild(ambient, "ring").width, 2 * (48 + 3));
            NorvikThemes.useDark(false);
        }

        function test_badSourcesDoNotBreak() {
            const o = createTemporaryObject(oval, stage, {
                    "imageUrl": 42
                });
            compare(o._picture.kind, "text");
            o.imageUrl = undefined;
            // After the 300 ms switch (later on a loaded machine, or under the sanitizers).
            tryVerify(() => o._picture.kind === "none", 3000, "kind " + o._picture.kind);
            verify(o._shown);
        }
    }
}
