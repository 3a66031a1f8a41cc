import QtQuick

// A page fades in over 500 ms while it moves up from 25 px below over 300 ms; both start
// together, with the default (linear) easing. Moving `y` keeps hit testing with the page.
ParallelAnimation {
    id: gecis
    required property Item sayfa

    NumberAnimation {
        target: gecis.sayfa
        property: "opacity"
        from: 0
        to: 1
        duration: 500
    }
    NumberAnimation {
        target: gecis.sayfa
        property: "y"
        from: 25
        to: 0
        duration: 300
    }
}
