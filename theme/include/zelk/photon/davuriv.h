/* The photon look: grey, gradient-shaded widgets for the zelk theme layer.
 *
 *    zelk_init(davuriv_theme);   after set_gfx_mode
 *    ...dialogs naming d_zelk_*_proc...
 *    zelk_shutdown();            before allegro_exit
 */
#ifndef DAVURIV_H
#define DAVURIV_H

#include <zelk/zelk.h>

#ifdef __cplusplus
extern "C" {
#endif

extern ZELK_THEME *davuriv_theme;
extern int davuriv_fg_color;   /* black, once the theme is installed */
extern int davuriv_bg_color;   /* the background grey */

#ifdef __cplusplus
}
#endif

#endif
