#ifndef PRISTINE_ROWS_H
#define PRISTINE_ROWS_H

/* Puts the settings window's rows (the_dialog) back as the program starts
 * with them. */
void restore_the_dialog();

#endif
