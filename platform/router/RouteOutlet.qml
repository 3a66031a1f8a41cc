import QtQuick
import Norvik.Router

// Shows the view at `depth` of the router's resolved chain. A layout receives the chain
// as `routeChain` and places its own RouteOutlet (depth + 1) where its child goes. A
// view that stays the same across a navigation is kept; a new one is built.
// A navigation plays the router's entry animation once, on the outermost view it
// builds: the views inside come in with it. So an outlet that is itself new, built as
// part of a new layout, shows its first view without an animation of its own; only the
// root outlet (depth 0) has no layout above it to carry its first view in.
// The loader takes the focus within its parent's focus scope, so an item that asks for
// the focus inside a routed page (a text box with autofocus) gets it: every loader
// between the window and the page is a focus scope of its own. A new page that takes no
// focus itself gets it on its first control, so the keyboard goes on where the eye does
// (the focus stays where it was when the page has none).
Item {
    id: outlet

    property var chain: Router.chain
    property int depth: 0
    readonly property Item view: loader.item as Item

    property string _shown: ""
    property var _animation: null
    property bool _built: false

    implicitWidth: outlet.view ? outlet.view.implicitWidth : 0
    implicitHeight: outlet.view ? outlet.view.implicitHeight : 0

    Item {
        id: container
        width: outlet.width
        height: outlet.height

        Loader {
            id: loader
            anchors.fill: parent
            focus: true
        }
    }

    // Read from the chain here rather than through bindings: a change handler may run
    // before a dependent binding has caught up.
    function _refresh() {
        const source = depth < chain.length ? String(chain[depth]) : "";
        const isLayout = depth < chain.length - 1;
        if (source === _shown && loader.item) {
            if (isLayout)
                loader.item.routeChain = chain;
            return;
        }
        _shown = source;
        const animate = _built || depth === 0;
        _built = true;
        if (_animation) {
            // A view replaced while it was still coming in leaves no fade or offset behind.
            _animation.stop();
            _animation.destroy();
            _animation = null;
            container.opacity = 1;
            container.y = 0;
        }
        if (source === "") {
            loader.source = "";
            return;
        }
        if (isLayout)
            loader.setSource(source, {
                    "routeChain": chain,
                    "routeDepth": depth + 1
                });
        else
            loader.setSource(source);
        if (animate && Router.transition.toString() !== "") {
            const component = Qt.createComponent(Router.transition);
            if (component.status === Component.Ready) {
                _animation = component.createObject(outlet, {
                        "sayfa": container
                    });
                _animation.start();
            } else {
                console.warn("route transition:", component.errorString());
            }
        }
        if (!isLayout) {
            Router.notifyEntered();
            // Once its buttons know their actions (they learn them a turn later).
            Qt.callLater(outlet._focusPage);
        }
    }

    function _focusPage(): void {
        const page = loader.item;
        const window = page ? page.Window.window : null;
        if (!window)
            return;
        for (let p = window.activeFocusItem; p; p = p.parent) {
            if (p === page)
                return;
        }
        const first = page.nextItemInFocusChain(true);
        for (let p = first; p; p = p.parent) {
            if (p === page) {
                first.forceActiveFocus(Qt.OtherFocusReason);
                return;
            }
        }
    }

    onChainChanged: _refresh()
    Component.onCompleted: _refresh()
}
