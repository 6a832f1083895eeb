import { Parser, Composer, isScalar } from 'yaml';
const text = "links:\n- icon: |2\n     b\n     \n";
const c = new Composer({ schema: 'failsafe', keepSourceTokens: true });
for (const d of c.compose(new Parser().parse(text))) {
  const v = d.contents.items[0].value.items[0].items[0].value;
  console.log(v.range, v.srcToken && Object.keys(v.srcToken), v.srcToken?.type, JSON.stringify(v.srcToken?.props), JSON.stringify(v.srcToken?.source), v.srcToken?.indent, v.srcToken?.offset);
}
