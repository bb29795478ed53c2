// A key below a tests folder, which walking data/src leaves out.
auto fixture = i18n::tr("A fixture's own text");
