import QtQuick
import Norvik.Ui

// The card of the kit's log-in and sign-up pages: the ambient card theme with the
// pages' own changes (at most 300 wide, padding 5, radius 15, spacing 10, shadow blur
// 5, children centred); without an ambient card theme, the card's own fallbacks.
NorvikCard {
    readonly property var ortamTemasi: NorvikThemes.current.card

    theme: ortamTemasi === undefined ? undefined : ortamTemasi.copyWith({
            "constraints": {
                "maxWidth": 300
            },
            "padding": 5,
            "radius": 15,
            "spacing": 10,
            "shadowBlur": 5,
            "mainAxisAlignment": "center",
            "crossAxisAlignment": "center"
        })
}
