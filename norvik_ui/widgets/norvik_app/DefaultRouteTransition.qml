import QtQuick

// A page fades in over 500 ms while it moves up from 25 px below over 300 ms; both start
// together when the page is built, with linear easing. Moving `y` keeps hit testing with
// the page.
// Timed on the clock from the start: each step shows the page as far as it has come
// since it was built. The first frame of the page's window takes a step as it is
// prepared, so that it shows the page already; then the steps follow Qt's animation
// ticks, at the pace of the display. Qt's own animations start their clock only when
// the event loop is back and take their first step 16 ms later, so that the window's
// first frames would show no page at all and the page would wait a frame more.
QtObject {
    id: gecis

    required property Item sayfa
    readonly property int fadeDuration: 500
    readonly property int moveDuration: 300
    readonly property int offset: 25
    property bool running: false
    property double _startedAt: 0
    property double _elapsed: 0
    property bool _framed: false // a frame has taken its step

    readonly property FrameAnimation _ticks: FrameAnimation {
        running: gecis.running
        onTriggered: gecis._step()
    }
    // One step only: a step changes the page, which asks for another frame, and frames
    // would follow each other as fast as they are drawn.
    readonly property Connections _firstFrame: Connections {
        target: gecis.running && !gecis._framed ? gecis.sayfa.Window.window : null
        function onAfterAnimating() {
            gecis._framed = true;
            gecis._step();
        }
    }

    function start(): void {
        _startedAt = Date.now();
        _elapsed = 0;
        _framed = false;
        sayfa.opacity = 0;
        sayfa.y = offset;
        running = true;
    }

    function stop(): void {
        running = false;
    }

    function _step(): void {
        // A clock set back meanwhile would hold the page where it is until the clock
        // caught up again: the fade goes on from where it is instead.
        const now = Date.now();
        if (now < _startedAt + _elapsed)
            _startedAt = now - _elapsed;
        _elapsed = now - _startedAt;
        const elapsed = _elapsed;
        sayfa.opacity = Math.min(1, elapsed / fadeDuration);
        sayfa.y = offset * (1 - Math.min(1, elapsed / moveDuration));
        if (elapsed >= fadeDuration && elapsed >= moveDuration)
            running = false;
    }
}
