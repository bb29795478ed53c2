/*
 * Fills the three markers of a fixed page template with escaped values and decides whether an
 * address may serve as a redirect target. In the browser, the template's script sizes a 16:9 stage
 * to the window and lays the room's iframe over a faint picture that takes no pointer events. It
 * asks for /frame.jpg again 700 ms after a picture has loaded, or 1.5 s after a failure, and its
 * loading flag keeps a second request from starting while one is under way. The C++ functions
 * share no changing state and work on their arguments alone.
 */
#include "zevo-app/remote/pages.hpp"

#include "zevo-core/text.hpp"

#include <utility>

namespace zevo::remote {

namespace {

// The drawing page; {NAME}, {ROOM} and {TOKEN} are replaced by escaped
// values. The token reaches the script through an attribute, never as code.
constexpr std::string_view annotate_template = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1,viewport-fit=cover">
<title>Annotate {NAME}</title>
<style>
html,body{margin:0;height:100%;background:#111213;overflow:hidden;color:#fff;font-family:system-ui,sans-serif}
#stage{position:absolute;background:#000;overflow:hidden}
#ref,#room{position:absolute;left:0;top:0;width:100%;height:100%;border:0}
#ref{object-fit:contain;pointer-events:none;opacity:.1}
#room{background:transparent}
#bar{position:fixed;top:8px;left:50%;transform:translateX(-50%);background:rgba(24,25,27,.92);color:#fff;
padding:6px 12px;border-radius:10px;display:flex;gap:10px;align-items:center;font-size:13px;z-index:2}
#turn{position:fixed;inset:0;background:#111213;display:none;flex-direction:column;align-items:center;
justify-content:center;gap:16px;z-index:3;font-size:18px}
</style></head>
<body data-token="{TOKEN}">
<div id="stage"><img id="ref" alt=""><iframe id="room" src="{ROOM}" allow="clipboard-write" allowtransparency="true"></iframe></div>
<div id="bar"><b>{NAME}</b>
<label><input type="checkbox" id="on" checked> Show output</label>
<input type="range" id="op" min="0" max="100" value="10"><span id="pct">10%</span></div>
<div id="turn"><svg width="90" height="90" viewBox="0 0 90 90" fill="none" stroke="#fff" stroke-width="4">
<rect x="15" y="30" width="60" height="34" rx="6"/><path d="M30 18a30 30 0 0 1 34 4"/><path d="M58 14l6 8-9 2"/></svg>
<div>Turn your phone sideways to draw</div></div>
<script>
(function(){
var token=document.body.getAttribute('data-token')||'';
var stage=document.getElementById('stage'),ref=document.getElementById('ref'),turn=document.getElementById('turn');
var on=document.getElementById('on'),op=document.getElementById('op'),pct=document.getElementById('pct');
function fit(){var w=innerWidth,h=innerHeight,sw=w,sh=w*9/16;if(sh>h){sh=h;sw=h*16/9;}
stage.style.width=sw+'px';stage.style.height=sh+'px';stage.style.left=((w-sw)/2)+'px';stage.style.top=((h-sh)/2)+'px';
var phone=Math.min(screen.width,screen.height)<500&&('ontouchstart' in window||navigator.maxTouchPoints>0);
turn.style.display=(phone&&h>w)?'flex':'none';}
addEventListener('resize',fit);fit();
var refOn=true,refOp=10;
try{var s=localStorage.getItem('zevo-ref-on');if(s==='0')refOn=false;else if(s==='1')refOn=true;
var o=parseFloat(localStorage.getItem('zevo-ref-op'));if(!isNaN(o))refOp=Math.max(0,Math.min(100,o));}catch(e){}
function save(){try{localStorage.setItem('zevo-ref-on',refOn?'1':'0');localStorage.setItem('zevo-ref-op',String(refOp));}catch(e){}}
function apply(){on.checked=refOn;op.value=refOp;pct.textContent=Math.round(refOp)+'%';ref.style.opacity=refOp/100;
ref.style.display=refOn?'':'none';op.disabled=!refOn;}
var loading=false,timer=0;
function load(){timer=0;if(!refOn||loading)return;loading=true;var img=new Image();
img.onload=function(){loading=false;ref.src=img.src;if(refOn)timer=setTimeout(load,700);};
img.onerror=function(){loading=false;if(refOn)timer=setTimeout(load,1500);};
img.src='/frame.jpg?t='+encodeURIComponent(token)+'&n='+Date.now();}
on.addEventListener('change',function(){refOn=on.checked;save();apply();if(refOn){if(timer)clearTimeout(timer);load();}});
op.addEventListener('input',function(){refOp=Math.max(0,Math.min(100,Number(op.value)));save();apply();});
apply();load();
})();
</script></body></html>
)html";

bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i])
            return false;
    }
    return true;
}

} // namespace

std::string html_escape(std::string_view text) {
    return text::escape_markup(text);
}

std::string annotate_page_html(std::string_view token, std::string_view annotate_url,
                               std::string_view instance_name) {
    // One pass over the template, so a value that happens to hold a marker
    // text is never filled in again.
    const std::string name = html_escape(instance_name);
    // The address and the token land inside double-quoted attributes, so a '"' in either must
    // become an entity or it would end the attribute early.
    const std::string room = html_escape(annotate_url);
    const std::string tok = html_escape(token);
    // The views point into the three strings above, which therefore have to outlive the loop; a
    // temporary in their place would leave a dangling view.
    const std::pair<std::string_view, std::string_view> markers[] = {
        {"{NAME}", name}, {"{ROOM}", room}, {"{TOKEN}", tok}};
    std::string page;
    // The name counts twice because {NAME} stands in both the title and the bar. The markers' own
    // lengths are not taken off, so the reserved size is a little more than needed and the appends
    // do not reallocate.
    page.reserve(annotate_template.size() + 2 * name.size() + room.size() + tok.size());
    std::string_view rest = annotate_template;
    while (!rest.empty()) {
        const std::size_t brace = rest.find('{');
        // With no brace left, `brace` is npos and substr takes the whole remainder, so the tail of
        // the page is copied before the loop ends.
        page += rest.substr(0, brace);
        if (brace == std::string_view::npos)
            break;
        rest.remove_prefix(brace);
        bool filled = false;
        for (const auto& [marker, value] : markers) {
            if (rest.starts_with(marker)) {
                page += value;
                rest.remove_prefix(marker.size());
                filled = true;
                break;
            }
        }
        // Most braces belong to the styles and the script, as in "#stage{position". Such a brace
        // is copied and stepped over by one character; if it stayed in `rest`, the next find would
        // stop at it again without end.
        if (!filled) {
            page.push_back('{');
            rest.remove_prefix(1);
        }
    }
    return page;
}

bool is_https_url(std::string_view url) {
    const std::string_view t = text::trim(url);
    constexpr std::string_view scheme = "https://";
    return t.size() > scheme.size() && ascii_iequal(t.substr(0, scheme.size()), scheme) &&
           t[scheme.size()] != '/';
}

// The line-break search runs over the untrimmed text, because is_https_url judges a trimmed view:
// a break at either end could pass there and still be in the string the caller holds, where it
// would end the header line early.
bool is_redirectable(std::string_view url) {
    return is_https_url(url) && url.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace zevo::remote
