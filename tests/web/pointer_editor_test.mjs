// The icon editor by the pointer in the page against the native editor (pointer_cases.mjs);
// a case is skipped, saying so, where the native editor draws nothing for its words.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { pointerTest } from "./pointer_cases.mjs";

pointerTest("the editor by the pointer in the page against the native program", "editor");
