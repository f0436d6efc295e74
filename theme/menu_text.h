/* What every theme does with a menu item's text: the part before the first
 * tab is drawn at the left, the part after it at the right. */
#ifndef ZELK_MENU_TEXT_H
#define ZELK_MENU_TEXT_H

#include <cstddef>

namespace zelk {

/* Copies the text up to its first tab into left, cut whole characters at a
 * time to fit size bytes; returns the text after the tab, or nullptr when
 * there is none. */
const char *menu_text_left(const char *text, char *left, std::size_t size);

} // namespace zelk

#endif
