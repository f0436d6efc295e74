/* Interim: replaced by the photon window frame. */
#include "photon.h"
int d_davuriv_window_proc(int, DIALOG *, int) { return D_O_K; }
