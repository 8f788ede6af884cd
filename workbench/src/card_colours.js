// Every card has its own hue, the same in every deck, so that a card one
// line off shows as a change of colour; neighbouring fields of a card differ
// in lightness, so that a field's edges show.

function hueOf(card) {
  let hash = 0;
  for (const char of card) hash = (hash * 31 + char.charCodeAt(0)) % 360;
  return (hash * 47) % 360;
}

export function fieldColour(card, index) {
  const lightness = index % 2 === 0 ? 86 : 78;
  return `hsl(${hueOf(card)}, 70%, ${lightness}%)`;
}
