/* The slate look: flat, dark widgets for the zelk theme layer.
 *
 *    zelk_init(slate_theme);   after set_gfx_mode
 *    ...dialogs naming d_zelk_*_proc...
 *    zelk_shutdown();          before allegro_exit
 *
 * zelk_fg_color and zelk_bg_color give its text colour and its background.
 */
#ifndef SLATE_H
#define SLATE_H

#include <zelk/zelk.h>

#ifdef __cplusplus
extern "C" {
#endif

extern ZELK_THEME *slate_theme;

#ifdef __cplusplus
}
#endif

#endif
