// Filled in by its widget group.
namespace zevo::ui2_widgets {}
