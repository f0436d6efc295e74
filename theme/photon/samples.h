/* Sample contents for the list, text list, edit field and text box rows of
 * the gallery and of the widget benchmarks, so both show the same thing. */
#ifndef PHOTON_SAMPLES_H
#define PHOTON_SAMPLES_H

#include <allegro.h>
#include <iterator>

inline const char *const sample_items[] = {
   "Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf",
   "Hotel", "India", "Juliett", "Kilo", "Lima", "Mike", "November",
   "A rather long item text that is cut at the right edge",
};
/* Charlie and Echo are picked as well as the current item */
inline char sample_selection[std::size(sample_items)] = { 0, 0, 1, 0, 1 };

/* List getters: called with -1 they give the count through size. */
inline const char *sample_long_list(int index, int *size)
{
   if (index < 0) {
      *size = (int)std::size(sample_items);
      return nullptr;
   }
   return sample_items[index];
}

inline const char *sample_short_list(int index, int *size)
{
   static const char *const items[] = { "Keyboard", "Joystick", "Mouse" };
   if (index < 0) {
      *size = (int)std::size(items);
      return nullptr;
   }
   return items[index];
}

inline char sample_edit_text[256] = "Edit me";

inline char sample_textbox_text[] =
   "The text box wraps its text at word boundaries and scrolls when the "
   "lines don't fit.\n\nThis one holds more lines than it can show, so a "
   "scroll bar appears on its right. Click it or use the arrow keys.\n\n"
   "Tabs\tare\texpanded too.";

#endif
