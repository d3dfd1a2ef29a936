// The opponents' names, from the given-name lists of several locales of faker.
import { mulberry32, shuffleWith } from './common.js';

// A stream of its own, so that the names stay put when the questions change:
// it starts where the first version of this tool had drawn 9,832 numbers for
// its questions, and so keeps the names that version picked.
const random = mulberry32((351 + 9832 * 0x6d2b79f5) % 2 ** 32);
const shuffle = (list) => shuffleWith(random, list);

// Latin-script locales of the name data, for a varied studio.
const NAME_LOCALES = [
  'en_AU', 'en_GH', 'en_IN', 'de_CH', 'fr_CH', 'es', 'pt_PT', 'it', 'nl_BE', 'sv', 'nb_NO', 'fi', 'da',
  'pl', 'hu', 'sl_SI', 'sr_RS_latin', 'ro', 'tr', 'id_ID', 'yo_NG', 'zu_ZA',
];
const NAMES_PER_LOCALE = 9;
const NAME_PATTERN = /^[A-Z][a-z]{2,9}$/;
// A long list holds rare and old-fashioned names too: from those, only names
// that another locale's list also knows are taken.
const LONG_NAME_LIST = 150;
// Misspellings found in the data.
const NAME_SKIP = new Set(['Eliabeth', 'Akos']);

export async function buildNames() {
  const { allFakers } = await import('@faker-js/faker');
  const lists = {};
  for (const [locale, faker] of Object.entries(allFakers)) {
    const first = faker.rawDefinitions.person && faker.rawDefinitions.person.first_name;
    if (first && first.male && first.female) lists[locale] = first;
  }
  const knownElsewhere = (name, sex, locale) =>
    Object.entries(lists).some(([l, first]) => l !== locale && !l.startsWith(locale.slice(0, 2)) && first[sex].includes(name));
  const pools = { male: new Map(), female: new Map() };
  for (const locale of NAME_LOCALES) {
    for (const sex of ['male', 'female']) {
      const list = lists[locale][sex];
      for (const n of list) {
        if (!NAME_PATTERN.test(n) || NAME_SKIP.has(n) || pools[sex].has(n)) continue;
        if (list.length > LONG_NAME_LIST && !knownElsewhere(n, sex, locale)) continue;
        pools[sex].set(n, locale);
      }
    }
  }
  // A name given to both men and women is left out of both lists.
  const both = new Set([...pools.male.keys()].filter((n) => pools.female.has(n)));
  const result = {};
  for (const sex of ['male', 'female']) {
    const picked = [];
    for (const locale of NAME_LOCALES) {
      const mine = [...pools[sex]].filter(([n, l]) => l === locale && !both.has(n)).map(([n]) => n).sort();
      picked.push(...shuffle(mine).slice(0, NAMES_PER_LOCALE));
    }
    result[sex] = picked.sort();
  }
  return result;
}

