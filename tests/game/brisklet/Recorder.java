package brisklet;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

/** Writes what the game was started with to game-output.txt in its current directory. */
public final class Recorder {
  private Recorder() {}

  public static void record(String kind, String[] args) throws IOException {
    StringBuilder out = new StringBuilder();
    out.append("kind=").append(kind).append('\n');
    out.append("cwd=").append(Paths.get("").toAbsolutePath()).append('\n');
    out.append("appdata=").append(System.getenv("APPDATA")).append('\n');
    out.append("classpath=").append(System.getProperty("java.class.path")).append('\n');
    out.append("library_path=").append(System.getProperty("java.library.path")).append('\n');
    out.append("java_home=").append(System.getProperty("java.home")).append('\n');
    out.append("log_config=").append(System.getProperty("log4j.configurationFile")).append('\n');
    for (String arg : args) out.append("arg=").append(arg).append('\n');
    Files.write(Paths.get("game-output.txt.part"), out.toString().getBytes(StandardCharsets.UTF_8));
    Files.move(Paths.get("game-output.txt.part"), Paths.get("game-output.txt"));
  }
}
