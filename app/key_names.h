/* Key names, in the numbering that setup.cfg stores (key_names.cpp). */
#ifndef KEY_NAMES_H
#define KEY_NAMES_H

constexpr int KEY_CODE_COUNT = 115;
constexpr int KEY_NAME_SIZE = 12;

extern char key_names[KEY_CODE_COUNT][KEY_NAME_SIZE];

void name_the_keys(void);
const char *key_name(int code);   /* "" for a code without a row */
int stored_key_code(int allegro_scancode);   /* -1: no stored code */
int allegro_scancode(int stored_code);       /* -1: no such key here */

#endif
