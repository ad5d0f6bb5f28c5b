// Drives the gallery page in headless Chromium through puppeteer-core:
//
//   node gallery_browser.mjs MODULES CHROMIUM GALLERY_DIR check
//     every tile loads at its size, the family filter shows exactly the
//     family's styles, "Tick shown" / "Untick shown" and clicks on tiles
//     change the [Transitions] text; prints the text the page opens with,
//     a line "----", and the text for styles 5, 118 and 127 ticked, which
//     the calling test feeds to the settings reader.
//   node gallery_browser.mjs MODULES CHROMIUM GALLERY_DIR still OUT.png
//     a still of the page, for the README and docs/orbeltool.md.
//
// MODULES is the folder whose node_modules holds puppeteer-core (the
// browser test installs it into build/linux/gallery-browser). Any failed
// check throws: the exit code is then 1. docs/gallery.png is made so:
//
//   orbeltool gallery --size 160x100 --step 1 /tmp/g
//   node tests/tools/gallery_browser.mjs build/linux/gallery-browser \
//     "$(command -v chromium)" /tmp/g still docs/gallery.png
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [modules, chromium, gallery, mode, still] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(modules), 'index.js'))('puppeteer-core');

function check(ok, what) {
  if (!ok) throw new Error(what);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  // No sandbox as root; /dev/shm is small in containers.
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push('script error: ' + e.message));
  page.on('console', m => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('requestfailed', r => problems.push('request failed: ' + r.url()));
  const home = pathToFileURL(path.resolve(gallery)).href + '/';
  page.on('request', r => {
    if (!r.url().startsWith(home)) problems.push('request outside the gallery: ' + r.url());
  });
  await page.setViewport({ width: 1100, height: 700 });
  await page.goto(home + 'index.html', { waitUntil: 'load' });

  if (mode === 'still') {
    // Mid-way through the first transitions, with a choice made.
    await page.select('#family', '');
    await page.click('#style-3 input');
    await page.click('#style-4 input');
    await new Promise(r => setTimeout(r, 1400));
    await page.screenshot({ path: still });
  } else {
    const images = await page.$$eval('figure.tile img', imgs => imgs.map(i => ({
      src: i.getAttribute('src'), ok: i.complete && i.naturalWidth === i.width &&
        i.naturalHeight === i.height && i.naturalWidth > 0 })));
    check(images.length === 127, `${images.length} tiles`);
    const broken = images.filter(i => !i.ok).map(i => i.src);
    check(broken.length === 0, 'tiles that did not load: ' + broken.join(' '));

    const ini = () => page.$eval('#ini', t => t.value);
    const shown = () => page.$$eval('figure.tile', ts =>
      ts.filter(t => t.getBoundingClientRect().height > 0).map(t => Number(t.id.slice(6))));
    const range = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i);
    const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

    // The text the page opens with (the saver's own choice), for the caller.
    process.stdout.write(await ini() + '----\n');
    const disabled = await page.$$eval('input:disabled', bs => bs.map(b => Number(b.value)));
    check(same(disabled, [119, 120, 121, 122]), 'disabled styles ' + disabled);

    // The filter, family by family as the page names them.
    const families = {
      'stripes': [...range(60, 64), ...range(71, 75), ...range(86, 99)],
      'curved-wipe': [58, 59, 69, 70, ...range(80, 85)],
      'vertical-fold': [31, 32],
      'dissolve': [127],
    };
    for (const [family, styles] of Object.entries(families)) {
      await page.select('#family', family);
      const got = await shown();
      check(same(got, styles), `family ${family} shows ${got}`);
    }
    await page.select('#family', '');
    check((await shown()).length === 127, 'all families do not show every tile');

    // Untick everything shown, then tick by hand and by family.
    await page.click('#untick-shown');
    const all = (await ini()).trim().split('\n');
    check(all.length === 124 && all.includes('3=0') && all.includes('381=0') &&
          !all.includes('357=0'), 'everything unticked: ' + all.length + ' lines');
    check((await page.$eval('#note', n => n.textContent)).includes('without a transition'),
          'no note for an empty choice');
    await page.click('#style-5 input');
    await page.click('#style-118 input');
    await page.select('#family', 'dissolve');
    await page.click('#tick-shown');
    await page.select('#family', 'rotation');
    await page.click('#tick-shown');
    check((await page.$eval('#count', c => c.textContent)) === '3 of 123 styles ticked',
          'count: ' + await page.$eval('#count', c => c.textContent));
    process.stdout.write(await ini());
  }
  check(problems.length === 0, problems.join('; '));
} finally {
  await browser.close();
}
