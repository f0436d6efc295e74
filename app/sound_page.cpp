/* Sound page: volume, music and sound effects. */
#include "dialog_rows.h"
#include "pages.h"
#include "slider_values.h"
#include <cstdio>

namespace {

// The volume slider's text is its position after two spaces: position 42 gives "  42".
std::string volume_text(int d2)
{
   // 24 bytes hold the two spaces, any int with its sign, and the NUL.
   char text[24];
   snprintf(text, sizeof text, "  %d", d2);
   return text;
}

} // namespace

int snd_slider(void *, int d2)
{
   draw_slider_value(volume_text, VOLUME_LAST, d2, 60);
   return D_O_K;
}

int sound_screen(DIALOG *)
{
   // Shows rows 15 to 21: the sound page's box, its three labels, the volume slider and the two
   // check boxes.
   return show_page(ROW_SOUND_FIRST, ROW_SOUND_LAST);
}
