/*
 * Holds the translations as constant rows, one text per row and one column per language, and hands
 * them out as a list of tables. The first column is the English lookup key and the others follow
 * the order of LANGUAGE_CODES. A "{}" has to stay in each cell of its row, since values are filled
 * in after translation. Rows alike in all languages still count as translated, so tr() reports no
 * miss for them.
 */
#include "zevo-app/shell/i18n_catalogue.hpp"

namespace zevo::i18n {
namespace {

// en, es, fr, de, it, pt, nl, pl, tr, cs, sv, ru, uk, ja, ko, zh
constexpr CatalogueRow general[] = {
    {"Scene", "Escena", "Scène", "Szene", "Scena", "Cena", "Scène", "Scena", "Sahne", "Scéna", "Scen",
     "Сцена", "Сцена", "シーン", "장면", "场景"},
    {"Name:", "Nombre:", "Nom :", "Name:", "Nome:", "Nome:", "Naam:", "Nazwa:", "Ad:", "Název:", "Namn:",
     "Имя:", "Ім'я:", "名前:", "이름:", "名称："},
    {"Close", "Cerrar", "Fermer", "Schließen", "Chiudi", "Fechar", "Sluiten", "Zamknij", "Kapat", "Zavřít",
     "Stäng", "Закрыть", "Закрити", "閉じる", "닫기", "关闭"},
    {"{}s ago", "hace {} s", "il y a {} s", "vor {} s", "{} s fa", "há {} s", "{} s geleden", "{} s temu",
     "{} sn önce", "před {} s", "för {} s sedan", "{} с назад", "{} с тому", "{} 秒前", "{}초 전", "{} 秒前"},
    {"Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y",
     "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y", "Ctrl+Y"},
    {"1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps",
     "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps",
     "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps", "1080p, 30 fps"},
    {"720p, 30 fps", "720p, 30 fps", "720p, 30 fps", "720p, 30 fps", "720p, 30 fps", "720p, 30 fps",
     "720p, 30 fps", "720p, 30 fps", "720p, 30 fps", "720p, 30 fps", "720p, 30 fps", "720p, 30 fps",
     "720p, 30 fps", "720p, 30 fps", "720p, 30 fps", "720p, 30 fps"},
    {"PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint",
     "PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint", "PowerPoint",
     "PowerPoint", "PowerPoint"},
};

// A further table is found only once it is listed here.
constexpr std::span<const CatalogueRow> tables[] = {general};

} // namespace

// The spans refer to static storage, so the lookup maps can keep views into them.
std::span<const std::span<const CatalogueRow>> catalogue_tables() {
    return tables;
}

} // namespace zevo::i18n
