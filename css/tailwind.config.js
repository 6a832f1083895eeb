// The stylesheet of the links page: the framework's rules for the classes the
// page uses, and the palette plugin's colours (body class "latte", and
// "dark:mocha" when the reader prefers a dark scheme).
//
// The page whose classes are scanned is LINKPAGE_PAGE when set (build-css.sh
// sets it), else the example's page.
const path = require("node:path");

const page =
  process.env.LINKPAGE_PAGE ||
  path.join(__dirname, "..", "example", "dist", "index.html");

/** @type {import('tailwindcss').Config} */
module.exports = {
  content: [page],
  darkMode: "media",
  theme: {
    extend: {},
  },
  plugins: [require("@catppuccin/tailwindcss")],
};
