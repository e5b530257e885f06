/* Forced into every FreeType source of the web build (scripts/web): the
   list of modules FreeType registers is the program's own. */
#define FT_CONFIG_MODULES_H <quorvale/ftmodule.h>
