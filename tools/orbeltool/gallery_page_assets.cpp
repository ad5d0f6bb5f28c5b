/*
 * Holds the page's inline CSS and JavaScript as raw string literals, which GalleryPage pastes into
 * its style and script elements. The sheet lays the tiles out in an auto-filling grid whose column
 * width comes from the --tile-width variable the page sets on main. It keeps the header sticky and
 * dims unavailable tiles. The script collects every figure.tile and its checkbox once. Each box
 * change, filter change or tick button then rebuilds the [Transitions] text, the count and the
 * note. filter and update run once at load, so the first text matches the boxes as the page ticked
 * them.
 */
#include "gallery_page_assets.h"

namespace orbeltool {

// The CSS( and )CSS delimiters let the sheet hold quotes and backslashes unescaped; the literal
// begins and ends with a newline.
const char kGalleryStyleSheet[] = R"CSS(
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.4 system-ui, sans-serif; background: #f4f4f6; color: #1c1c22; }
header { position: sticky; top: 0; z-index: 1; background: #fff; padding: 10px 16px;
  border-bottom: 1px solid #ccd; display: flex; flex-wrap: wrap; gap: 8px 24px; }
header .about { flex: 1 1 320px; }
h1 { font-size: 18px; margin: 0 0 4px; }
p { margin: 2px 0; }
.controls { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; }
#settings { flex: 1 1 320px; }
#ini { width: 100%; height: 6.5em; font: 12px/1.3 ui-monospace, monospace; }
#note { color: #a33; }
main { display: grid; gap: 12px; padding: 12px 16px; justify-content: center;
  grid-template-columns: repeat(auto-fill, var(--tile-width)); }
.tile, .motion-tile { margin: 0; background: #fff; border: 1px solid #ccd; border-radius: 6px; padding: 6px; }
.tile[hidden] { display: none; }
.tile img, .motion-tile img { display: block; max-width: 100%; height: auto; }
.tile figcaption, .motion-tile figcaption { display: flex; flex-wrap: wrap; gap: 0 6px; align-items: baseline;
  margin-top: 4px; }
.tile label { white-space: nowrap; }
.tile .number, .motion-tile .number { font-weight: bold; font-size: 15px; }
.tile .family, .motion-tile .family { color: #556; font-size: 12px; }
.tile.unavailable { opacity: 0.6; }
)CSS";

// The script is an immediately invoked function in strict mode, so its names stay out of the
// page's global scope. Example for update: with usable styles 1, 2 and 5 and only 2 unticked, the
// text is [Transitions] followed by 6=0, and the count reads 2 of 3 styles ticked.
const char kGalleryScript[] = R"JS(
(function () {
  'use strict';
  const tiles = Array.from(document.querySelectorAll('figure.tile'));
  const boxes = tiles.map(t => t.querySelector('input[type=checkbox]'));
  const family = document.getElementById('family');
  const ini = document.getElementById('ini');
  const count = document.getElementById('count');
  const note = document.getElementById('note');
  const usable = boxes.filter(b => !b.disabled);

  // A saver starts with every usable style on; each key 3n with the value
  // 0 switches style n off. So the lines name the usable styles left
  // unticked, and an empty section keeps them all.
  function update() {
    const off = usable.filter(b => !b.checked).map(b => Number(b.value));
    ini.value = ['[Transitions]'].concat(off.map(n => (3 * n) + '=0')).join('\n') + '\n';
    const on = usable.length - off.length;
    count.textContent = on + ' of ' + usable.length + ' styles ticked';
    note.textContent = on === 0
      ? 'No style ticked: the saver will change pictures at once, without a transition.' : '';
  }

  function filter() {
    tiles.forEach(t => { t.hidden = family.value !== '' && t.dataset.family !== family.value; });
  }

  function tickShown(on) {
    tiles.forEach((t, i) => { if (!t.hidden && !boxes[i].disabled) boxes[i].checked = on; });
    update();
  }

  boxes.forEach(b => b.addEventListener('change', update));
  family.addEventListener('change', filter);
  document.getElementById('tick-shown').addEventListener('click', () => tickShown(true));
  document.getElementById('untick-shown').addEventListener('click', () => tickShown(false));
  document.getElementById('copy').addEventListener('click', () => {
    ini.select();
    if (navigator.clipboard) navigator.clipboard.writeText(ini.value).catch(() => {});
    else document.execCommand('copy');
  });
  filter();
  update();
})();
)JS";

}  // namespace orbeltool
