import QtQuick

// A page fades in over 500 ms while it moves up from 25 px below over 300 ms; both start
// together when the page is built, with linear easing. Moving `y` keeps hit testing with
// the page.
// Timed on the clock from the start and stepped as each frame of the page's window is
// prepared: every frame shows the page as far as it has come since it was built, the
// window's first frame included. Qt's own animations start their clock only when the
// event loop is back and take their first step 16 ms later, so that the first frames
// would show no page at all, and the page would wait a frame more.
QtObject {
    id: gecis

    required property Item sayfa
    readonly property int fadeDuration: 500
    readonly property int moveDuration: 300
    readonly property int offset: 25
    property bool running: false
    property double _startedAt: 0

    // Each step changes the page, which asks for the next frame: the steps go on until
    // both effects have ended. The timer goes on stepping while no frame is drawn (a
    // window not shown yet, or hidden), as Qt's animations would.
    readonly property Timer _ticks: Timer {
        interval: 16
        repeat: true
        running: gecis.running
        onTriggered: gecis._step()
    }
    readonly property Connections _frames: Connections {
        target: gecis.running ? gecis.sayfa.Window.window : null
        function onAfterAnimating() {
            gecis._step();
        }
    }

    function start(): void {
        _startedAt = Date.now();
        sayfa.opacity = 0;
        sayfa.y = offset;
        running = true;
    }

    function stop(): void {
        running = false;
    }

    function _step(): void {
        // A clock set back meanwhile holds the page where it was.
        const elapsed = Math.max(0, Date.now() - _startedAt);
        sayfa.opacity = Math.min(1, elapsed / fadeDuration);
        sayfa.y = offset * (1 - Math.min(1, elapsed / moveDuration));
        if (elapsed >= fadeDuration && elapsed >= moveDuration)
            running = false;
    }
}
