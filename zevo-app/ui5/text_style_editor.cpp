#include "zevo-app/ui5/text_style_editor.hpp"
