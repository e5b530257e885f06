/* The FreeType modules the program needs: the title's outlines come from
   one TrueType face, loaded unscaled and unhinted, so the sfnt tables and
   the TrueType driver are all. No rasteriser, hinter or other format is
   registered, and the linker leaves them out. No include guard: FreeType
   reads this list twice, with two meanings of FT_USE_MODULE. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
