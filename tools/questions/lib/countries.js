// Geography and flag questions from countries-list, cross-checked with flag-icons.
import {
  readData, packageVersion, pickWrong, makeQuestion, byLevelThenShuffled, containsWords, lower,
  MAX_ANSWER_LENGTH, TYPED_ANSWER, TYPED_WRONG,
} from './common.js';

// The 193 member states of the United Nations: only sovereign countries are asked about.
const UN_MEMBERS = (
  'AF AL DZ AD AO AG AR AM AU AT AZ BS BH BD BB BY BE BZ BJ BT BO BA BW BR BN BG BF BI CV KH ' +
  'CM CA CF TD CL CN CO KM CG CD CR CI HR CU CY CZ DK DJ DM DO EC EG SV GQ ER EE SZ ET FJ FI FR ' +
  'GA GM GE DE GH GR GD GT GN GW GY HT HN HU IS IN ID IR IQ IE IL IT JM JP JO KZ KE KI KP KR KW ' +
  'KG LA LV LB LS LR LY LI LT LU MG MW MY MV ML MT MH MR MU MX FM MD MC MN ME MA MZ MM NA NR NP ' +
  'NL NZ NI NE NG MK NO OM PK PW PA PG PY PE PH PL PT QA RO RU RW KN LC VC WS SM ST SA SN RS SC ' +
  'SL SG SK SI SB SO ZA SS ES LK SD SR SE CH SY TJ TZ TH TL TG TO TT TN TR TM TV UG UA AE GB US ' +
  'UY UZ VU VE VN YE ZM ZW'
).split(' ');

// Left out altogether: "Micronesia" is also the name of a whole region, and the
// full name is too long for a button.
const DROP = new Set(['FM']);

// Capitals that are split, disputed, moving, or only a seat of government are never asked.
const CAPITAL_SKIP = new Set([
  'BO', // Sucre and La Paz
  'ZA', // three capitals
  'BJ', // Porto-Novo and Cotonou
  'CI', // Yamoussoukro and Abidjan
  'SZ', // Mbabane and Lobamba
  'LK', // Sri Jayawardenepura Kotte and Colombo
  'MY', // Kuala Lumpur and Putrajaya
  'TZ', // Dodoma and Dar es Salaam
  'BI', // moved from Bujumbura to Gitega
  'ID', // move to Nusantara under way
  'IL', // disputed
  'GQ', // move from Malabo to Ciudad de la Paz
  'YE', // government away from Sana'a
  'NR', // no official capital
  'KI', // Tarawa or South Tarawa
  'CH', // Bern is the "federal city": the constitution names no capital
  'NL', // Amsterdam is the capital, but government and parliament sit in The Hague
  'EG', // ministries moving to the New Administrative Capital
  'SD', // government moved to Port Sudan during the war
]);
// Spellings preferred over the data's, for capitals the two sources spell differently.
const CAPITAL_FIX = {
  AG: "St. John's",
  IS: 'Reykjavík',
  MN: 'Ulaanbaatar',
  TO: "Nuku'alofa",
  UA: 'Kyiv',
  US: 'Washington D.C.',
};

// Countries that lie on two continents, whose continent depends on the convention,
// or with overseas parts or islands on another continent (Canary Islands, French
// Guiana, Madeira, Hawaii, Greenland, Easter Island...), where a "wrong" answer is defensible.
const CONTINENT_SKIP = new Set([
  'RU', 'TR', 'KZ', 'AZ', 'GE', 'AM', 'CY', 'EG', 'TL', 'TT', 'PA', 'ID', 'PG',
  'ES', 'FR', 'PT', 'GR', 'IT', 'CO', 'US', 'DK', 'NL', 'CL', 'YE',
  'AU', // the country is a continent of its own name: "Oceania" reads as a trick
]);

// Currencies that changed recently or are hard to name in one word.
const CURRENCY_SKIP = new Set(['BG', 'VE', 'ZW', 'BA', 'TO', 'CU', 'SL', 'HR', 'IS']);
// (Iceland's króna would stand beside Sweden's krona: one word written two ways.)
// Fund and accounting codes that sit next to a country's real currency in ISO 4217.
const FUND_CODES = new Set(['USN', 'BOV', 'CLF', 'CHE', 'CHW', 'UYI', 'MXV', 'COU', 'USS']);

// Country names as shown on an answer button: the countries' own current short
// names (as Türkiye and Czechia already are in the data), written one way.
const COUNTRY_NAME_FIX = {
  CD: 'DR Congo',
  CG: 'Republic of the Congo',
  CI: 'Côte d\u2019Ivoire'.replace('\u2019', "'"),
  TL: 'Timor-Leste',
  ST: 'São Tomé and Príncipe',
};

// Countries whose name takes "the" inside a sentence.
const WITH_THE = new Set('US GB PH AE DO BS GM CF MH SB MV KM SC CG NL'.split(' '));

// How well known a country is: 1 first, 3 last.
const TIER1 = new Set('FR DE IT ES GB US CA MX BR AR JP CN IN RU AU EG PT NL GR IE SE NO CH TR KR TH BE AT DK FI PL'.split(' '));
const TIER2 = new Set(
  ('HU CZ CU CL PE CO VE KE NG MA ZA NZ ID PH VN PK IR IQ SA IL UA RO HR IS JM GH ET DZ TN SY AF ' +
   'NP KP SG UY BO EC RS BG SK SI EE LV LT QA AE KW JO LB LY SD').split(' '),
);
export const tierOf = (code) => (TIER1.has(code) ? 1 : TIER2.has(code) ? 2 : 3);

// Flags shown as pictures: well-known countries with a flag that can be told apart.
export const FLAG_CODES = (
  'FR DE IT ES GB US CA MX BR AR JP CN IN KR TR GR SE NO FI DK CH AT BE NL PL PT IE IS UA CZ ' +
  'HU HR RO EE AL RS SK SI LV LT EG ZA NG KE GH ET MA DZ TN SN CM RW UG MZ BW AU NZ FJ PG ' +
  'CL CO PE VE CU JM UY BO CR PA DO SA IL PK NP LB BD LK MN KH VN TH PH SG QA IR ' +
  'GE BT TZ ZW BB MT MK BA KP GY SR LA KZ CY NA'
).split(' ');
// Flags that look alike are never offered together.
const FLAG_LOOKALIKES = [
  'TD RO AD MD', 'ID MC PL SG', 'IE CI IT MX NE IN', 'NL LU PY HR RU SK SI RS FR', 'AU NZ',
  'SN ML GN CM GH', 'BO LT ET GH', 'VE EC CO', 'NO IS', 'SE FI DK', 'QA BH', 'AE KW JO SD PS SS',
  'EG SY IQ YE SD', 'AT LV LB', 'US LR MY', 'TR TN', 'GR UY', 'HT LI', 'HN NI SV GT AR', 'BE DE',
  'JP BD PW', 'CZ PH', 'CU PR', 'ZA SS', 'TH CR', 'FJ TV', 'HU IR TJ BG',
].map((g) => new Set(g.split(' ')));
const lookalikes = (a, b) => FLAG_LOOKALIKES.some((g) => g.has(a) && g.has(b));

const SOURCE = () => `countries-list ${packageVersion('countries-list')}, cross-checked with flag-icons ${packageVersion('flag-icons')}`;

// True when a capital shares its country's name or first three letters.
export function namedAfter(capital, country) {
  const words = (s) => s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase().split(/[^a-z]+/).filter((w) => w.length >= 3);
  return words(country).some((w) => w.length >= 4 && containsWords(capital, w)) ||
    words(capital).some((a) => words(country).some((b) => a.slice(0, 3) === b.slice(0, 3)));
}

export function loadCountries() {
  const countries = readData('countries-list', 'countries.min.json');
  const currencies = readData('countries-list', 'currencies.min.json');
  const continents = readData('countries-list', 'continents.min.json');
  const flagIndex = readData('flag-icons', 'country.json');
  const flagByCode = new Map(flagIndex.map((f) => [f.code.toUpperCase(), f]));

  const list = [];
  for (const code of UN_MEMBERS) {
    if (DROP.has(code)) continue;
    const c = countries[code];
    const f = flagByCode.get(code);
    if (!c || !f) throw new Error(`no data for ${code}`);
    const name = COUNTRY_NAME_FIX[code] || c.name;
    // Capital: both packages must agree, unless a spelling fix is listed.
    let capital = null;
    if (!CAPITAL_SKIP.has(code)) {
      if (CAPITAL_FIX[code]) capital = CAPITAL_FIX[code];
      else if (lower(c.capital) === lower(f.capital)) capital = c.capital;
    }
    // A capital named after its country gives the answer away (Mexico City,
    // Kuwait City, and Algiers, Tunis, Brasília, which begin like it).
    if (capital && namedAfter(capital, name)) capital = null;
    // Continent: both packages must agree.
    let continent = null;
    if (!CONTINENT_SKIP.has(code) && continents[c.continent] === f.continent) continent = f.continent;
    // Currency: one national currency (ISO code starting with the country code), or the euro.
    let currency = null;
    const codes = c.currency.filter((x) => !FUND_CODES.has(x));
    if (!CURRENCY_SKIP.has(code) && codes.length === 1 && (codes[0].startsWith(code) || codes[0] === 'EUR')) {
      const full = currencies[codes[0]] && currencies[codes[0]].name;
      if (full) currency = full.split(' ').pop();
    }
    const inText = WITH_THE.has(code) ? `the ${name}` : name;
    list.push({ code, name, dataName: c.name, inText, capital, continent: continent || f.continent, continentSure: !!continent, currency, tier: tierOf(code) });
  }
  return list;
}

// Capitals asked either way round are one template: a match holds one at most.
const TEMPLATE = { capital: 'capital', reverseCapital: 'capital', continent: 'continent', currency: 'currency', flag: 'flag' };
function question(kind, c, fields) {
  return makeQuestion({ kind, template: TEMPLATE[kind], category: kind === 'flag' ? 'flags' : 'geography', subject: c.name, level: c.tier, source: SOURCE(), ...fields });
}

export function countryPools(countries) {
  const pools = {};
  const withCapital = countries.filter((c) => c.capital && c.capital.length <= MAX_ANSWER_LENGTH);
  const answerName = (c) => c.name.length <= MAX_ANSWER_LENGTH && !/[,"]/.test(c.name);
  const sameContinent = (c, list) => list.filter((o) => o.code !== c.code && o.continent === c.continent);
  const otherContinent = (c, list) => list.filter((o) => o.code !== c.code && o.continent !== c.continent);
  const easy = (list) => list.filter((o) => o.tier <= 2);
  const byTier = (list) => byLevelThenShuffled(list.map((c) => ({ ...c, level: c.tier })));

  // Capitals are asked one way or the other, never both for the same country.
  const reverse = [];
  const forward = [];
  for (const c of byTier(withCapital)) {
    // Every third country with a one-word name is asked the other way round.
    if (TYPED_ANSWER.test(c.name) && reverse.length * 3 < forward.length) reverse.push(c);
    else forward.push(c);
  }

  pools.capital = [];
  for (const c of forward) {
    const typed = TYPED_ANSWER.test(c.capital);
    // Decoys from the same region and of about the same fame: never Paris or
    // Tokyo beside the capital of a little-known country.
    const alike = (l) => l.filter((o) => Math.abs(o.tier - c.tier) <= 1).map((o) => o.capital);
    const near = sameContinent(c, withCapital);
    const far = otherContinent(c, withCapital);
    const wrong = pickWrong([alike(near), alike(far)], [c.capital, c.name], 3, typed ? (w) => TYPED_WRONG.test(w) : () => true, c.name);
    if (!wrong) continue;
    // Typing a capital is only fair for the better-known countries.
    pools.capital.push(question('capital', c, { question: `What is the capital of ${c.inText}?`, good: c.capital, wrong, noTyping: c.tier > 2 }));
  }

  pools.reverseCapital = [];
  for (const c of reverse) {
    const names = (l) => l.filter(answerName).map((o) => o.name);
    const wrong = pickWrong(
      [names(easy(sameContinent(c, countries))), names(sameContinent(c, countries)), names(otherContinent(c, countries))],
      [c.name, c.capital], 3, (w) => TYPED_WRONG.test(w), c.name);
    if (!wrong) continue;
    pools.reverseCapital.push(question('reverseCapital', c, { question: `${c.capital} is the capital of which country?`, good: c.name, wrong }));
  }

  const CONTINENTS = ['Africa', 'Asia', 'Europe', 'North America', 'South America', 'Oceania'];
  pools.continent = [];
  // A continent named in the country's own name (South Africa) gives the answer away.
  // Taken by turns from each continent, so that no one answer keeps coming back.
  const byContinent = new Map();
  for (const c of byTier(countries.filter((c) => c.continentSure && !containsWords(c.name, c.continent)))) {
    if (!byContinent.has(c.continent)) byContinent.set(c.continent, []);
    byContinent.get(c.continent).push(c);
  }
  const turns = [];
  for (let i = 0; turns.length < 40 && i < 60; i++) for (const l of byContinent.values()) if (l[i]) turns.push(l[i]);
  for (const c of turns.slice(0, 40)) {
    // A one-word continent gets one-word decoys, so the question can also be typed.
    const oneWord = TYPED_WRONG.test(c.continent);
    const wrong = pickWrong([CONTINENTS], [c.continent], 3, oneWord ? (w) => TYPED_WRONG.test(w) : () => true);
    pools.continent.push(question('continent', c, { question: `On which continent is ${c.inText}?`, good: c.continent, wrong, noTyping: c.continent === 'Europe' }));
  }

  pools.currency = [];
  const withCurrency = countries.filter((c) => c.currency);
  let euros = 0;
  for (const c of byTier(withCurrency)) {
    if (pools.currency.length >= 40) break;
    if (c.currency === 'Euro' && ++euros > 4) continue;
    const near = sameContinent(c, withCurrency).map((o) => o.currency);
    const far = otherContinent(c, withCurrency).map((o) => o.currency);
    const oneWord = TYPED_WRONG.test(c.currency);
    const wrong = pickWrong([near, far], [c.currency], 3, oneWord ? (w) => TYPED_WRONG.test(w) : () => true);
    if (!wrong) continue;
    pools.currency.push(question('currency', c, { question: `What is the currency of ${c.inText}?`, good: c.currency, wrong, noTyping: c.currency === 'Euro' }));
  }

  pools.flag = [];
  const byCode = new Map(countries.map((c) => [c.code, c]));
  for (const code of byLevelThenShuffled(FLAG_CODES.map((code) => ({ code, level: tierOf(code) }))).map((x) => x.code)) {
    const c = byCode.get(code);
    if (!answerName(c)) throw new Error(`flag country name too long: ${c.name}`);
    const allowed = (l) => l.filter((o) => answerName(o) && !lookalikes(o.code, code)).map((o) => o.name);
    const wrong = pickWrong(
      [allowed(easy(sameContinent(c, countries))), allowed(sameContinent(c, countries)), allowed(otherContinent(c, countries))],
      [c.name], 3, () => true, c.name);
    pools.flag.push(question('flag', c, {
      question: 'Which country does this flag belong to?', good: c.name, wrong, picture: `flag_${code.toLowerCase()}.png`,
      source: `flag-icons ${packageVersion('flag-icons')}; name from countries-list ${packageVersion('countries-list')}`,
    }));
  }
  return pools;
}
