import QtQuick
import Norvik.Sistem

// The crown of the administrator menu's user card: a route button without an action,
// white in the administrator area, that pulses without end. Half a second after it is
// first shown, its opacity goes from 40 % to 100 % in one second while it grows from
// 100 % to 110 % in two; then that two-second run plays backwards and forwards again
// and again. Linear throughout; until the first run it stands at 40 % and 100 %.
Item {
    id: tac

    readonly property int gecikme: 500
    readonly property int solmaSuresi: 1000
    readonly property int buyumeSuresi: 2000

    implicitWidth: buton.implicitWidth
    implicitHeight: buton.implicitHeight
    opacity: 0.4
    transformOrigin: Item.Center

    RotaButonu {
        id: buton
        text: "👑"
        erisimAdi: "Yönetici alanı"
        onek: "/keral/admin"
        icBosluk: 3
    }

    // The delay runs on the animation clock, like the pulse.
    SequentialAnimation {
        running: true
        PauseAnimation {
            duration: tac.gecikme
        }
        ScriptAction {
            script: nabiz.start()
        }
    }

    SequentialAnimation {
        id: nabiz
        loops: Animation.Infinite
        ParallelAnimation {
            NumberAnimation {
                target: tac
                property: "opacity"
                from: 0.4
                to: 1
                duration: tac.solmaSuresi
            }
            NumberAnimation {
                target: tac
                property: "scale"
                from: 1
                to: 1.1
                duration: tac.buyumeSuresi
            }
        }
        // Backwards: the opacity holds at full for the second it held going forward.
        ParallelAnimation {
            SequentialAnimation {
                PauseAnimation {
                    duration: tac.buyumeSuresi - tac.solmaSuresi
                }
                NumberAnimation {
                    target: tac
                    property: "opacity"
                    from: 1
                    to: 0.4
                    duration: tac.solmaSuresi
                }
            }
            NumberAnimation {
                target: tac
                property: "scale"
                from: 1.1
                to: 1
                duration: tac.buyumeSuresi
            }
        }
    }
}
