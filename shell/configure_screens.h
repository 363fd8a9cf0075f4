#pragma once
// The "Config" command: its two menus and the three forms that edit the
// settings files PLACARDO.CFG, PLEDITOR.CFG and PLSTYLE.CFG.

// "Configure Placardo" (the configuration menu) or "DOS Shell".
void configureMenu();
// BBS name, operator and the three display-file paths; left only by
// accepting, which writes PLACARDO.CFG.
void bbsInformationForm();
// The editor's command line; written to PLEDITOR.CFG without a question.
void editorForm();
// The twenty external style names; written to PLSTYLE.CFG on "Y".
void externalStyleList();
