/*
 * Keeps the phone remote as one constant page and hands it out as a view. In the browser, the
 * page's script takes the token from the `t` query parameter, polls /api/state every 400 ms and
 * draws each answer through update(). A pressed button posts to /api/do and, unless refused, polls
 * at once, so its effect shows without waiting for the next tick. A 403 brings up the banner
 * asking for a new scan of the QR code, while three failed polls without a good answer between
 * them show as disconnected.
 */
#include "zevo-app/remote/pages.hpp"

namespace zevo::remote {

namespace {

// Scene names and key labels from the studio are only ever set as text
// (textContent), never parsed as markup.
constexpr std::string_view page = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1,viewport-fit=cover">
<meta name="color-scheme" content="dark">
<title>Camera Remote</title>
<style>
:root{color-scheme:dark}
html,body{margin:0;background:#0e0f12;color:#e9ecf1;font-family:system-ui,-apple-system,sans-serif;
overscroll-behavior:none;-webkit-user-select:none;user-select:none;-webkit-tap-highlight-color:transparent}
body{padding:max(12px,env(safe-area-inset-top)) max(12px,env(safe-area-inset-right))
max(12px,env(safe-area-inset-bottom)) max(12px,env(safe-area-inset-left))}
header{display:flex;align-items:center;gap:10px;margin-bottom:8px;font-size:15px}
#dot{width:12px;height:12px;border-radius:50%;background:#8b93a1}
#dot.live{background:#4fc98a}
#dot.rec{background:#e0453c;box-shadow:0 0 10px #e0453c}
h2{font-size:13px;text-transform:uppercase;letter-spacing:.06em;color:#8b93a1;margin:18px 0 8px}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:10px}
.tile{display:flex;flex-direction:column;justify-content:center;min-height:76px;border-radius:14px;
background:#1c1f26;border:1px solid #333944;color:#e9ecf1;padding:10px 14px;text-align:left;
text-decoration:none;font:inherit;box-sizing:border-box;width:100%;cursor:pointer}
.tile:active{background:#262b34}
.name{font-size:17px;font-weight:600}
.sub{font-size:12px;color:#8b93a1;margin-top:3px}
.tile.on{background:#e9a94f;border-color:#f0c47d;color:#17181b}
.tile.on .sub{color:#17181b}
.tile.scene.active{background:#2b6ef2;border-color:#5a8ffa}
.tile.scene.active .sub{color:#e9ecf1}
.tile.link{background:#4a5ce8;border-color:#6d7cf0;color:#ffffff}
.tile.link .sub{color:#ffffff}
#rec .name::before{content:"";display:inline-block;width:10px;height:10px;border-radius:50%;
background:#e0453c;margin-right:8px;vertical-align:middle}
#rec.on{background:#e0453c;border-color:#f4736b;color:#ffffff}
#rec.on .sub{color:#ffffff}
#rec.on .name::before{background:#ffffff;animation:pulse 1.6s infinite}
@keyframes pulse{0%,100%{opacity:1}50%{opacity:.2}}
#banner{display:none;margin-top:16px;padding:12px 14px;border-radius:12px;border:1px solid #6b2b2b;
background:#2a1618;color:#f0b4b4;font-size:14px}
.empty{color:#8b93a1;font-size:14px}
</style></head>
<body>
<header><span id="dot"></span><span id="status">Connecting&hellip;</span></header>
<h2>Scenes</h2>
<div class="grid" id="scenes"></div>
<h2>Record</h2>
<button class="tile" id="rec" data-a="record"><span class="name">Record</span><span class="sub">save an MP4 of what the call sees</span></button>
<h2>Controls</h2>
<div class="grid">
<button class="tile" data-a="freeze" id="freeze"><span class="name">Freeze</span><span class="sub">hold the picture</span></button>
<button class="tile" data-a="blank" id="blank"><span class="name">Blank</span><span class="sub">hide the picture</span></button>
<button class="tile" data-a="mute" id="mute"><span class="name">Mute</span><span class="sub">the real microphone</span></button>
<button class="tile" data-a="countdown" id="countdown"><span class="name">Countdown</span><span class="sub" id="cdsub">break timer</span></button>
<button class="tile" data-a="lowerthird"><span class="name">Name card</span><span class="sub">show this scene's card</span></button>
<a class="tile link" id="annotate" href="/annotate"><span class="name">Annotate</span><span class="sub">draw on the output</span></a>
<a class="tile link" id="sketchpad" href="/sketchpad" target="_blank" rel="noopener"><span class="name">Sketchpad</span><span class="sub">open the whiteboard</span></a>
</div>
<div id="banner"></div>
<script>
(function(){
var token=new URLSearchParams(location.search).get('t')||'';
var T=encodeURIComponent(token);
var $=function(id){return document.getElementById(id);};
$('annotate').href='/annotate?t='+T;
$('sketchpad').href='/sketchpad?t='+T;
var OLD='This link is out of date \u2014 the app was restarted. Scan the QR code again.';
var failures=0,lastScenes=null,timer=0;
function banner(text){var b=$('banner');if(text){b.textContent=text;b.style.display='block';}else{b.style.display='none';}}
function time(s){s=Math.max(0,Math.floor(Number(s)||0));var m=Math.floor(s/60),r=s%60;return m+':'+(r<10?'0':'')+r;}
function num(v){v=Number(v);return isFinite(v)?String(Math.round(v)):'0';}
function setOn(id,on){$(id).classList.toggle('on',!!on);}
function post(query){
fetch('/api/do?'+query+'&t='+T,{method:'POST',cache:'no-store'}).then(function(r){
if(r.status===403){banner(OLD);return;}banner('');poll();
}).catch(function(){banner('Lost the connection to the app.');});}
function scenes(list){
var text=JSON.stringify(list||[]);if(text===lastScenes)return;lastScenes=text;
var g=$('scenes');g.textContent='';
if(!list||!list.length){var e=document.createElement('div');e.className='empty';e.textContent='No scenes yet.';g.appendChild(e);return;}
list.forEach(function(s,i){var b=document.createElement('button');b.className='tile scene'+(s.active?' active':'');
var n=document.createElement('span');n.className='name';n.textContent=String(s.name);b.appendChild(n);
if(typeof s.key==='string'&&s.key.length){var k=document.createElement('span');k.className='sub';k.textContent=s.key;b.appendChild(k);}
b.addEventListener('click',function(){post('a=scene&i='+i);});g.appendChild(b);});}
function update(d){
var dot=$('dot');dot.className=d.recording?'rec':(d.live?'live':'');
var html=d.live?'<b>Live</b> \u2014 '+num(d.fps)+' fps':'<b>Not published</b>';
if(d.recording)html+=' \u2014 <b>recording</b> '+time(d.record);
$('status').innerHTML=html;
scenes(d.scenes);
setOn('freeze',d.frozen);setOn('blank',d.blanked);setOn('mute',d.muted);setOn('countdown',d.counting);setOn('rec',d.recording);
$('cdsub').textContent=d.counting?time(d.countdown):'break timer';
var rec=$('rec');rec.querySelector('.name').textContent=d.recording?'Stop recording':'Record';
rec.querySelector('.sub').textContent=d.recording?time(d.record)+' \u2014 saving to your Videos folder':'save an MP4 of what the call sees';}
function failed(){failures++;if(failures>=3){$('dot').className='';$('status').innerHTML='<b>Disconnected</b>';
banner('Cannot reach the app. Is it still running, and are you on the same wifi?');}}
function poll(){
fetch('/api/state?t='+T,{cache:'no-store'}).then(function(r){
if(r.status===403){banner(OLD);return;}
return r.json().then(function(d){failures=0;banner('');update(d);});
}).catch(failed);}
document.querySelectorAll('[data-a]').forEach(function(b){b.addEventListener('click',function(){post('a='+encodeURIComponent(b.getAttribute('data-a')));});});
document.addEventListener('visibilitychange',function(){if(!document.hidden)poll();});
poll();timer=setInterval(poll,400);
})();
</script></body></html>
)html";

} // namespace

// The view points at a constant that lives as long as the program, so callers need neither a copy
// nor a lock. The page has no markers to fill: the script reads the token from its own address,
// which is why the same bytes suit every phone, and anything that differs per session has to come
// through /api/state. In update(), the status line is set as markup, so values from the state go
// into it only through num() and time(), which turn them into number text. A new text value there
// would have to be set through textContent instead.
std::string_view phone_page_html() {
    // Within this page, scenes() compares the list's JSON with the last one drawn and rebuilds the
    // tiles only on a change; rebuilding at every poll could replace a button between press and
    // release and lose the tap. A scene tile sends its position, not its name, so the third tile
    // posts i=2 and the order of the list in the state matters. time() cuts to whole seconds and
    // pads them: 65.9 becomes 65, then 1 minute and 5 seconds, shown as "1:05", while negative or
    // non-numeric input gives "0:00".
    return page;
}

} // namespace zevo::remote
