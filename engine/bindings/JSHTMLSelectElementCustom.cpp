/*
 * Turns indexed assignment and remove() from script into calls on the select element. Assignment
 * passes through selectIndexSetter, a free function that needs no wrapper and sorts the value into
 * removal, replacement or a DOM exception. remove() first tries its argument as an option and
 * otherwise converts it to an index.
 */
#include "bindings/JSHTMLSelectElement.h"

#include "core/bindings/JSDOMBinding.h"
#include "core/document/html/HTMLOptionElement.h"
#include "core/document/html/HTMLSelectElement.h"
#include "core/platform/HTMLNames.h"
#include "qvl/ExecState.h"

namespace Tessaron {

using namespace Qvl;

const ClassInfo JSHTMLSelectElement::s_info = {"HTMLSelectElement", &JSElement::s_info, nullptr};

JSHTMLSelectElement::JSHTMLSelectElement(PassRefPtr<Structure> structure, HTMLSelectElement* select)
    : JSElement(structure, select) {}

HTMLSelectElement* JSHTMLSelectElement::impl() const {
    return static_cast<HTMLSelectElement*>(JSElement::impl());
}

void selectIndexSetter(HTMLSelectElement* select, ExecState* exec, unsigned index, JSValue value) {
    if (value.isUndefinedOrNull()) {
        select->remove(static_cast<int>(index));
        return;
    }
    // Zero stands for no exception. The code goes to setDOMException on both paths, whether
    // setOption filled it in or the value was no option.
    ExceptionCode ec = 0;
    if (HTMLOptionElement* option = toHTMLOptionElement(value))
        select->setOption(index, option, ec);
    else
        ec = TYPE_MISMATCH_ERR;
    setDOMException(exec, ec);
}

void JSHTMLSelectElement::indexSetter(ExecState* exec, unsigned index, JSValue value) {
    selectIndexSetter(impl(), exec, index, value);
}

namespace {

// The select element an option belongs to, as the option's index counts it, or null.
HTMLSelectElement* owningSelect(HTMLOptionElement* option) {
    // Climbs through all ancestors, not just the parent, so an option inside an optgroup still
    // finds its select. The nearest select wins.
    for (Node* n = option->parentNode(); n; n = n->parentNode()) {
        if (n->isElementNode() && toSelectElement(static_cast<Element*>(n)))
            return static_cast<HTMLSelectElement*>(n);
    }
    return nullptr;
}

} // namespace

JSValue JSHTMLSelectElement::remove(ExecState* exec, const ArgList& args) {
    HTMLSelectElement* select = impl();
    if (HTMLElement* element = toHTMLElement(args.at(0))) {
        if (element->hasTagName(HTMLNames::optionTag)) {
            HTMLOptionElement* option = static_cast<HTMLOptionElement*>(element);
            // An option of another select, or of none, has an index that names some other
            // option of this one.
            if (owningSelect(option) == select)
                select->remove(option->index());
            // Returns even when nothing was removed: falling through would convert the option
            // object to a number, normally 0, and remove the first option instead.
            return jsUndefined();
        }
    }
    // Also reached by elements that are not options. The string "2" becomes index 2, and a value
    // that is not a number becomes 0.
    select->remove(args.at(0).toInt32(exec));
    return jsUndefined();
}

} // namespace Tessaron
