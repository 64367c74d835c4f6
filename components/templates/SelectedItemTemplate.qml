import QtQuick
import Pemberlux.Components

// A list delegate whose template the selector chooses. The selector is asked once, when the
// delegate is made (not bound): a later change of the item's flags keeps the template until
// the list re-evaluates its selector (UtilityFuncs::ReevaluateItemTemplateSelector). Without
// a selector yet (a view whose item set is applied once it has loaded) it shows nothing.
Loader {
    id: loader

    required property DataTemplateSelector selector
    required property var item

    Component.onCompleted: {
        if (!loader.selector)
            return;
        const address = loader.selector.SelectTemplate(loader.item, loader);
        if (address.toString() !== "")
            loader.setSource(address, { item: loader.item });
    }
}
