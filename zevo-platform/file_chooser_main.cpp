// zevo-file-chooser: shows the desktop's own file dialog and prints the
// chosen path. It is its own program so that GTK never loads into the
// interface's process. GtkFileChooserNative talks to the desktop portal
// where one runs and falls back to GTK's dialog elsewhere.
//
//   zevo-file-chooser open|save --filter-name NAME --ext EXT... [--name SUGGESTED] [--parent XID]
//
// Exit 0: the path on standard output with one newline; 1: cancelled; 2: bad
// arguments; 3: no display to show a dialog on.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    bool save = false;
    std::string filter_name;
    std::vector<std::string> extensions;
    std::string suggested;
    unsigned long parent = 0;
};

bool parse(int argc, char** argv, Options& out) {
    if (argc < 2)
        return false;
    const std::string_view mode = argv[1];
    if (mode != "open" && mode != "save")
        return false;
    out.save = mode == "save";
    for (int i = 2; i < argc; ++i) {
        const std::string_view key = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (key == "--filter-name") {
            out.filter_name = value;
        } else if (key == "--ext") {
            out.extensions.emplace_back(value);
        } else if (key == "--name") {
            out.suggested = value;
        } else if (key == "--parent") {
            char* end = nullptr;
            out.parent = std::strtoul(value, &end, 0);
            if (end == value || *end != '\0')
                return false;
        } else {
            return false;
        }
    }
    return !out.filter_name.empty() && !out.extensions.empty();
}

// "png" -> "*.[pP][nN][gG]": the pattern matches either case on file
// systems that tell them apart.
std::string either_case_pattern(std::string_view ext) {
    std::string pattern = "*.";
    for (char c : ext) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(byte));
            pattern += static_cast<char>(std::toupper(byte));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

// Without the portal GTK shows its own dialog window; that one can be made a
// transient of the main window. The portal takes no foreign parent from GTK 3.
void attach_to_parent(unsigned long xid) {
    GdkDisplay* display = gdk_display_get_default();
    if (xid == 0 || !GDK_IS_X11_DISPLAY(display))
        return;
    GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, xid);
    if (!parent)
        return;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data)) {
            GtkWidget* dialog = GTK_WIDGET(w->data);
            gtk_widget_realize(dialog);
            if (GdkWindow* own = gtk_widget_get_window(dialog))
                gdk_window_set_transient_for(own, parent);
        }
    }
    g_list_free(windows);
    g_object_unref(parent);
}

struct Answer {
    GMainLoop* loop = nullptr;
    gint response = GTK_RESPONSE_CANCEL;
};

void on_response(GtkNativeDialog*, gint response, gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    answer->response = response;
    g_main_loop_quit(answer->loop);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs("usage: zevo-file-chooser open|save --filter-name NAME --ext EXT... [--name SUGGESTED] "
                   "[--parent XID]\n",
                   stderr);
        return 2;
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fputs("zevo-file-chooser: no display to show the dialog on\n", stderr);
        return 3;
    }

    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        nullptr, nullptr, options.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
        nullptr);
    GtkFileChooser* as_chooser = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_select_multiple(as_chooser, FALSE);
    gtk_file_chooser_set_local_only(as_chooser, TRUE);

    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, options.filter_name.c_str());
    for (const std::string& ext : options.extensions)
        gtk_file_filter_add_pattern(filter, either_case_pattern(ext).c_str());
    gtk_file_chooser_add_filter(as_chooser, filter); // takes the filter
    gtk_file_chooser_set_filter(as_chooser, filter);

    if (options.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(as_chooser, TRUE);
        if (!options.suggested.empty())
            gtk_file_chooser_set_current_name(as_chooser, options.suggested.c_str());
    }

    // Shown, then waited for in a loop of our own, so that GTK's own dialog
    // (when there is no portal) exists and can be tied to the main window.
    GtkNativeDialog* native = GTK_NATIVE_DIALOG(chooser);
    gtk_native_dialog_set_modal(native, TRUE);
    Answer answer;
    answer.loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(native, "response", G_CALLBACK(on_response), &answer);
    gtk_native_dialog_show(native);
    attach_to_parent(options.parent);
    g_main_loop_run(answer.loop);
    g_main_loop_unref(answer.loop);
    const gint response = answer.response;

    int code = 1;
    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* path = gtk_file_chooser_get_filename(as_chooser)) {
            std::fputs(path, stdout);
            std::fputc('\n', stdout);
            g_free(path);
            code = std::fflush(stdout) == 0 ? 0 : 4;
        }
    }
    g_object_unref(chooser);
    return code;
}
