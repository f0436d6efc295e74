/* The settings file, setup.cfg (settings.cpp): read into the dialog's
 * rows and the keys of the six actions, and written from them. */
#ifndef SETTINGS_H
#define SETTINGS_H

#include <allegro.h>

constexpr int ACTION_COUNT = 6;   /* up, down, left, right, button A, button B */
extern int key_defs[ACTION_COUNT];

void load_cfg(DIALOG *d);
void save_cfg(DIALOG *d);

#endif
