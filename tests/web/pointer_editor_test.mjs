// The icon editor by the pointer in the page against the native editor (pointer_cases.mjs);
// skipped, saying so, while the native editor does nothing with the pointer's words.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { pointerTest } from "./pointer_cases.mjs";

pointerTest("the editor by the pointer in the page against the native program", "editor");
